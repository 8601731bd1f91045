#include "tower/tower_autoplayer.h"

#include <vector>

#include "tower/block_controller.h"
#include "services/core.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/random.h"
#include "tower/tower_tags.h"
#include "tower/game_config.h"

namespace tg {

namespace {

// A let-go block's grace: a landing on the ground right after the release does not count.
Sequence graceAfterRelease(Ref<blockController> bc, double gameSeconds) {
  co_await waitSeconds(gameSeconds);
  if (blockController* b = bc.get()) b->fallingWrong = false;
}

}  // namespace

bool TowerAutoplayer::playsSeat(int32_t seat) const { return !(seat == 2 && !MatchSetup::Config.playAlone); }

void TowerAutoplayer::onFirstFrame() {
  if (!gc)
    if (GameObject* o = scene().findByTag(tags::kGameController)) gc = Ref<gameController>(o->get<gameController>());
}

void TowerAutoplayer::onFrame() {
  gameController* g = gc.get();
  if (!g || busy_ || g->gameStatus != GameStatus::Playing || !playsSeat(g->player)) return;
  busy_ = true;
  startSequence(pull(g->matchSerial()));
}

Sequence TowerAutoplayer::pull(uint64_t serial) {
  co_await waitSeconds(thinkGameSeconds);
  gameController* g = gc.get();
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
  bc->pickedUp = true;
  bc->setFacesColor(bc->draggingColor);
  if (RigidBody* body = block->get<RigidBody>()) body->setHeld(true);
  const Vec3 start = block->transform().position();
  const Vec3 along = block->transform().right();
  const float giveUp = 4 * block->transform().localScale().x;
  float travelled = 0;
  bool freed = false;
  for (;;) {
    block = held.get();
    if (!block || block->isBeingDestroyed()) {
      busy_ = false;
      co_return;
    }
    if (!live()) break;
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
  bc->pickedUp = false;
  if (RigidBody* body = block->get<RigidBody>()) body->setHeld(false);
  bc->setFacesColor(bc->dropableColor);
  bc->fallingWrong = true;
  scene().sequences().start(graceAfterRelease(Ref<blockController>(bc), 3.0 * double(g->gameSpeed)), block->id());
  if (freed && g->gameStatus == GameStatus::Playing) {
    ++pulls_;
    g->TurnFinished(false);
    bc->falling = true;
    if (BoxCollider* box = block->get<BoxCollider>()) box->setEnabled(false);
    scene().sequences().start(bc->initFadeOut(), block->id());
  } else {
    ++givenUp_;
  }
  busy_ = false;
}

}  // namespace tg
