/*
 * Each late frame sets the hint from the controller's present state, so no turn change has to be
 * announced to it.
 */
#include "tower/tower_turn_hint.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

const gameController* towerTurnHint::controller() {
  if (!controller_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  return controller_.get();
}

void towerTurnHint::onLateFrame() {
  GameObject* h = hint.get();
  if (!h) return;
  const gameController* gc = controller();
  // With no controller this is false, and the hint hides.
  h->setActive(gc && gc->gameStatus == GameStatus::Playing && gc->computersTurn());
}

}  // namespace tg
