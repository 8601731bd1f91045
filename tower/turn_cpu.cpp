// The computer's turn in seat 2: it picks at random a block that may be pulled and that its
// floor rule (tower/rules/computer_floor_rule.h) permits, shows it during a short wait, picks it up and
// lifts it out of gravity, slides it out of the tower along its own length until it touches
// nothing and frees it as a player's block is freed, without the coins. It holds the block
// by handle and checks it at every step: a rebuild or a new match (the match serial moved)
// ends the turn quietly.
#include "tower/block_controller.h"
#include "tower/cam_controller.h"
#include "platform/core/camera.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/random.h"
#include "tower/rules/computer_floor_rule.h"

namespace tg {

namespace {

// Whether the block is part of the standing tower for the computer: not on its way out
// and not carried.
bool standing(const GameObject& o) {
  const blockController* bc = o.get<blockController>();
  return bc && !bc->falling && !bc->pickedUp && !o.isBeingDestroyed();
}

// While the computer carries a block (held by the platform's hand, as a player's is), it also
// floats and keeps its rotation, so the push slides it straight out.
void setFloating(GameObject& block, bool floating) {
  if (RigidBody* body = block.get<RigidBody>()) {
    body->setUseGravity(!floating);
    body->setFreezeRotation(floating);
  }
}

}  // namespace

void gameController::keepInView(GameObject* block) {
  // Awake during the wait, so that its contacts are known when the push begins: a tower
  // that has stood still since it was built sleeps without them.
  if (RigidBody* body = block ? block->get<RigidBody>() : nullptr) body->wakeUp();
  Camera* cam = Camera::main(scene());
  camController* rig = cam ? cam->gameObject().get<camController>() : nullptr;
  if (rig && block) rig->lookAtHeight(block->transform().position().y);
}

bool gameController::cpuMayChoose(const GameObject* block) const {
  if (!block || !standing(*block) || !blockAllowed(block)) return false;
  const blockController& me = *block->get<blockController>();
  FloorShape floor;
  for (const ObjectRef& ref : allBlocks) {
    const GameObject* o = ref.get();
    if (!o || !standing(*o)) continue;
    const blockController& bc = *o->get<blockController>();
    if (bc.floorIndex == me.floorIndex) floor.add(bc.floorPos);
  }
  return floor.computerMayTake(me.floorPos);
}

bool gameController::cpuTurnRunning() const { return cpuTurn_ != 0 && scene().sequences().running(cpuTurn_); }

ObjectRef gameController::cpuDraw() const {
  for (int tries = kCpuAttempts; tries >= 1 && !allBlocks.empty();) {
    --tries;
    const ObjectRef candidate = allBlocks[size_t(randomSource().range(0, int(allBlocks.size())))];
    if (cpuMayChoose(candidate.get())) return candidate;
  }
  return {};
}

ObjectRef gameController::cpuChoice() const { return cpuTurnRunning() ? cpuChoice_ : ObjectRef(); }

Sequence gameController::TurnCPU(uint64_t serial) {
  const auto stillOurs = [this, serial] { return serial == matchSerial_; };
  // The choice comes first, so that the players see during the wait which block the
  // computer is going for; the tower may shift meanwhile, and a block no longer fit is
  // chosen again after the wait.
  cpuChoice_ = cpuDraw();
  keepInView(cpuChoice_.get());
  co_await waitSeconds(kCpuWaitGameSeconds);
  if (!stillOurs()) co_return;

  ObjectRef rndBlock = cpuChoice_;
  if (!cpuMayChoose(rndBlock.get())) {
    rndBlock = cpuDraw();
    keepInView(rndBlock.get());
  }
  cpuChoice_ = rndBlock;
  if (!rndBlock) {
    // Nothing the computer may take: it passes rather than keep the turn (and the humans'
    // presses refused) for ever.
    TurnFinished(true);
    co_return;
  }

  GameObject* block = rndBlock.get();
  blockController* bc = block->get<blockController>();
  lastMover_ = player;
  bc->pickUp();
  setFloating(*block, true);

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
      setFloating(*block, false);
      bc->putDown();
      co_return;
    }
    if (bc->CheckIfBlockLiberable()) break;
    if (glm::distance(block->transform().position(), start) > giveUpDistance) break;
    if (RigidBody* body = block->get<RigidBody>())
      body->setHoldTarget(body->holdTarget() + block->transform().right() * float(time().frameSeconds) * discardSpeedCPU);
    co_await waitFrame();
  }

  setFloating(*block, false);
  bc->setFacesColor(bc->dropableColor);
  bc->putDown();
  bc->freeFromTower(/*paid=*/false);  // the computer's turn earns nothing
  co_await waitFrame();
}

}  // namespace tg
