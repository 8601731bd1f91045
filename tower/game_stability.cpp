// How much the tower moves: the summed and the mean speed of its resting blocks, whether any
// block has drifted from where it first stood, and the fastest block of a falling tower.
#include <algorithm>

#include "tower/block_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace tg {

namespace {

// A block that stands in the tower: neither held, fading nor just let go.
bool counts(const blockController* bc, const RigidBody* body) {
  return bc && body && !bc->falling && !bc->pickedUp && !bc->fallingWrong;
}

}  // namespace

const gameController::RestingSpeeds& gameController::restingSpeeds() const {
  RestingSpeeds& r = restingSpeeds_;
  const Scene& s = scene();
  // The scene's objects unchanged (its stamp is its own): the world found before is still
  // its world and no block kept here has gone.
  const bool sameObjects = r.objectsStamp == s.objectsStamp();
  const PhysicsWorld* world = sameObjects ? r.world : s.findSystem<PhysicsWorld>();
  // Speeds only change with the world's motion stamp; which blocks count changes with the
  // list and the blocks' own flags, cheap to compare through the components kept here.
  bool same = world && world == r.world && world->motionStamp() == r.motionStamp &&
              r.blocks.size() == allBlocks.size();
  for (size_t i = 0; same && i < allBlocks.size(); ++i) {
    const RestingSpeeds::Block& b = r.blocks[i];
    // The components kept here are valid only while their block lives.
    const bool alive = sameObjects ? b.alive : b.ref.get() != nullptr;
    same = b.ref == allBlocks[i] && alive == b.alive && (!alive || counts(b.controller, b.body) == b.counted);
  }
  r.objectsStamp = s.objectsStamp();
  if (same) return r;
  r.world = world = s.findSystem<PhysicsWorld>();
  r.motionStamp = world ? world->motionStamp() : 0;
  r.blocks.clear();
  r.sum = 0;
  r.counted = 0;
  for (const ObjectRef& ref : allBlocks) {
    RestingSpeeds::Block b;
    b.ref = ref;
    if (const GameObject* o = ref.get()) {
      b.alive = true;
      b.controller = o->get<blockController>();
      b.body = o->get<RigidBody>();
    }
    b.counted = counts(b.controller, b.body);
    if (b.counted) {
      r.sum += glm::length(b.body->velocity());
      ++r.counted;
    }
    r.blocks.push_back(b);
  }
  return r;
}

float gameController::currentInstability() const { return restingSpeeds().sum; }

float gameController::currentInstabilityAvg() const {
  const RestingSpeeds& r = restingSpeeds();
  return r.counted == 0 ? 0 : r.sum / float(r.counted);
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
