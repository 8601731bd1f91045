/*
 * Plays the human seats' turns: onFrame starts one pull at a time, which waits, chooses a block,
 * drags it along its own axis and then frees it or puts it down. busy_ spans the whole sequence,
 * so each way out of pull has to clear it, or no further pull would start.
 */
#include "tower/tower_autoplayer.h"

#include <vector>

#include "tower/block_controller.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/random.h"
#include "tower/tower_tags.h"

namespace tg {

void TowerAutoplayer::onFirstFrame() {
  if (!gc)
    if (GameObject* o = scene().findByTag(tags::kGameController)) gc = Ref<gameController>(o->get<gameController>());
}

void TowerAutoplayer::onFrame() {
  gameController* g = gc.get();
  if (!g || busy_ || g->gameStatus != GameStatus::Playing || g->computersTurn()) return;
  busy_ = true;
  startSequence(pull(g->matchSerial()));
}

Sequence TowerAutoplayer::pull(uint64_t serial) {
  co_await waitSeconds(thinkGameSeconds);
  gameController* g = gc.get();
  // Asked again after every wait, since the match may have ended or been replaced meanwhile.
  const auto live = [&] { return g && g->matchSerial() == serial && g->gameStatus == GameStatus::Playing; };
  if (!live()) {
    busy_ = false;
    co_return;
  }
  const bool careless = randomSource().range(0, 100) < carelessPercent;
  std::vector<ObjectRef> choices;
  for (const ObjectRef& ref : g->allBlocks) {
    const GameObject* o = ref.get();
    const blockController* bc = o ? o->get<blockController>() : nullptr;
    if (!bc || bc->falling || bc->pickedUp) continue;
    if (careless ? g->blockAllowed(o) : g->cpuMayChoose(o)) choices.push_back(ref);
  }
  if (choices.empty()) {
    // Nothing this player would take: any block that may be pulled, then.
    for (const ObjectRef& ref : g->allBlocks)
      if (const GameObject* o = ref.get(); o && g->blockAllowed(o) && !o->get<blockController>()->falling)
        choices.push_back(ref);
  }
  if (choices.empty()) {
    busy_ = false;
    co_return;
  }
  const ObjectRef held = choices[size_t(randomSource().range(0, int(choices.size())))];
  GameObject* block = held.get();
  blockController* bc = block->get<blockController>();
  bc->pickUp();
  const Vec3 start = block->transform().position();
  const Vec3 along = block->transform().right();
  // Four block lengths: with a local x scale of 3 the pull is given up past 12 units.
  const float giveUp = 4 * block->transform().localScale().x;
  float travelled = 0;
  bool freed = false;
  for (;;) {
    // Looked up anew after each wait: a block destroyed meanwhile ends the pull before bc is used
    // again, and counts neither as pulled nor as given up.
    block = held.get();
    if (!block || block->isBeingDestroyed()) {
      busy_ = false;
      co_return;
    }
    if (!live()) break;
    // A block may already be clear before it has moved, so being clear counts only once it has
    // travelled.
    if (bc->CheckIfBlockLiberable() && travelled > 0) {
      freed = true;
      break;
    }
    if (travelled > giveUp) break;
    travelled += float(time().frameSeconds) * pullSpeed;
    if (RigidBody* body = block->get<RigidBody>()) body->setHoldTarget(start + along * travelled);
    bc->setFacesColor(bc->CheckIfBlockLiberable() ? bc->dropableColor : bc->draggingColor);
    co_await waitFrame();
  }
  bc->setFacesColor(bc->dropableColor);
  bc->release();
  if (freed && g->gameStatus == GameStatus::Playing) {
    ++pulls_;
    bc->freeFromTower(/*paid=*/true);
  } else {
    // A pull cut short by the end of its match also arrives here and counts as given up.
    ++givenUp_;
  }
  busy_ = false;
}

}  // namespace tg
