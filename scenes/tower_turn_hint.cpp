/*
 * Sets a hint's visibility from the match's state in every late frame, keeping no state of its
 * own, so the hint cannot outlast the turn it speaks of.
 */
#include "tower_turn_hint.h"

#include "core.h"
#include "core/game_object.h"
#include "core/scene.h"
#include "game_controller.h"

namespace tg {

void towerTurnHint::onLateFrame() {
  GameObject* h = hint.get();
  if (!h) return;
  const GameObject* control = scene().findByTag("GameController");
  const gameController* gc = control ? control->get<gameController>() : nullptr;
  // Without a controller in the scene the hint is hidden.
  h->setActive(gc && gc->gameStatus == GameStatus::Playing && gc->player == 2 && !Core::Config.playAlone);
}

}  // namespace tg
