// How much the tower moves: the summed and the mean speed of its resting blocks, whether any
// block has drifted from where it first stood, and the fastest block of a falling tower.
#include <algorithm>

#include "tower/block_controller.h"
#include "platform/core/game_object.h"
#include "tower/game_controller.h"
#include "platform/physics/rigid_body.h"

namespace tg {

namespace {

// Speeds of the blocks that stand in the tower: neither held, fading nor just let go.
template <class F>
void forEachRestingSpeed(const std::vector<ObjectRef>& blocks, F&& fn) {
  for (const ObjectRef& ref : blocks) {
    const GameObject* o = ref.get();
    if (!o) continue;
    const blockController* bc = o->get<blockController>();
    const RigidBody* body = o->get<RigidBody>();
    if (!bc || !body || bc->falling || bc->pickedUp || bc->fallingWrong) continue;
    fn(glm::length(body->velocity()));
  }
}

}  // namespace

float gameController::currentInstability() const {
  float sum = 0;
  forEachRestingSpeed(allBlocks, [&](float speed) { sum += speed; });
  return sum;
}

float gameController::currentInstabilityAvg() const {
  float sum = 0;
  int counted = 0;
  forEachRestingSpeed(allBlocks, [&](float speed) {
    sum += speed;
    ++counted;
  });
  return counted == 0 ? 0 : sum / float(counted);
}

bool gameController::isBalancing() const {
  for (const ObjectRef& ref : allBlocks)
    if (const GameObject* o = ref.get())
      if (const blockController* bc = o->get<blockController>(); bc && bc->isBalancing()) return true;
  return false;
}

float gameController::fastestBlockSpeed() const {
  float fastest = 0;
  for (const ObjectRef& ref : allBlocks) {
    const GameObject* o = ref.get();
    if (!o || o->isBeingDestroyed()) continue;
    const blockController* bc = o->get<blockController>();
    const RigidBody* body = o->get<RigidBody>();
    // A freed block fades out through the ground; it never comes to rest.
    if (!bc || !body || bc->falling) continue;
    fastest = std::max({fastest, glm::length(body->velocity()), glm::length(body->angularVelocityRadians())});
  }
  return fastest;
}

void gameController::CheckStability() {
  if (GameObject* advice = unstableAdvice.get()) advice->setActive(currentInstability() > maxUnstability);
}

}  // namespace tg
