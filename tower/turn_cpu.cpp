// The computer's turn in seat 2: after a short wait it picks at random a block that may be
// pulled and that its floor rule permits, lifts it out of gravity, slides it out of the
// tower along its own length until it touches nothing and lets it go as a player's freed
// block goes. It holds the block by handle and checks it at every step: a rebuild or a new
// match (the match serial moved) ends the turn quietly.
#include "tower/block_controller.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/random.h"

namespace tg {

namespace {

// Whether the block is part of the standing tower for the computer: not on its way out
// and not carried.
bool standing(const GameObject& o) {
  const blockController* bc = o.get<blockController>();
  return bc && !bc->falling && !bc->pickedUp && !o.isBeingDestroyed();
}

// Carried by the platform's hand, as a player's block is.
void setLifted(GameObject& block, bool lifted) {
  if (RigidBody* body = block.get<RigidBody>()) {
    body->setUseGravity(!lifted);
    body->setFreezeRotation(lifted);
    body->setHeld(lifted);
  }
}

}  // namespace

bool gameController::cpuMayChoose(const GameObject* block) const {
  if (!block || !standing(*block) || !blockAllowed(block)) return false;
  const blockController& me = *block->get<blockController>();
  int onFloor = 0;
  bool middleThere = false;
  for (const ObjectRef& ref : allBlocks) {
    const GameObject* o = ref.get();
    if (!o || !standing(*o)) continue;
    const blockController& bc = *o->get<blockController>();
    if (bc.floorIndex != me.floorIndex) continue;
    ++onFloor;
    if (bc.floorPos == 2) middleThere = true;
  }
  if (onFloor == 3) return true;
  return onFloor == 2 && me.floorPos != 2 && middleThere;
}

bool gameController::cpuTurnRunning() const { return cpuTurn_ != 0 && scene().sequences().running(cpuTurn_); }

Sequence gameController::TurnCPU(uint64_t serial) {
  const auto stillOurs = [this, serial] { return serial == matchSerial_; };
  co_await waitSeconds(kCpuWaitGameSeconds);
  if (!stillOurs()) co_return;

  ObjectRef rndBlock;
  for (int tries = kCpuAttempts; tries >= 1 && !allBlocks.empty();) {
    --tries;
    const ObjectRef candidate = allBlocks[size_t(randomSource().range(0, int(allBlocks.size())))];
    if (cpuMayChoose(candidate.get())) {
      rndBlock = candidate;
      break;
    }
  }
  if (!rndBlock) {
    // Nothing the computer may take: it passes rather than keep the turn (and the humans'
    // presses refused) for ever.
    TurnFinished(true);
    co_return;
  }

  GameObject* block = rndBlock.get();
  blockController* bc = block->get<blockController>();
  bc->setFacesColor(bc->draggingColor);
  bc->pickedUp = true;
  setLifted(*block, true);

  // Far beyond the tower's footprint a block touches nothing; should something still hold
  // it there, it is let go all the same so that the turn always ends.
  const float sx = block->transform().localScale().x;
  const Vec3 start = block->transform().position();
  const float giveUpDistance = 4 * sx + 1;
  for (;;) {
    block = rndBlock.get();
    if (!block || block->isBeingDestroyed()) co_return;  // its tower was taken down
    bc = block->get<blockController>();
    if (!stillOurs()) {
      // A new match on the same tower: put the block back into play where it is.
      setLifted(*block, false);
      bc->pickedUp = false;
      co_return;
    }
    if (bc->CheckIfBlockLiberable()) break;
    if (glm::distance(block->transform().position(), start) > giveUpDistance) break;
    if (RigidBody* body = block->get<RigidBody>())
      body->setHoldTarget(body->holdTarget() + block->transform().right() * float(time().frameSeconds) * discardSpeedCPU);
    co_await waitFrame();
  }

  if (RigidBody* body = block->get<RigidBody>()) {
    body->setHeld(false);
    body->setFreezeRotation(false);
  }
  bc->setFacesColor(bc->dropableColor);
  if (RigidBody* body = block->get<RigidBody>()) body->setUseGravity(true);
  TurnFinished(true);
  bc->pickedUp = false;  // the carry is over; the block is now on its way out
  bc->falling = true;
  if (BoxCollider* box = block->get<BoxCollider>()) box->setEnabled(false);
  startSequence(bc->initFadeOut(), {rndBlock});
  co_await waitFrame();
}

}  // namespace tg
