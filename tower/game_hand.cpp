// The player's hand on a block as the match sees it: the block pressed last and the seat that
// pressed it, the gesture state while a block is carried (no camera gesture starts then), and
// a press refused.
#include "platform/core/game_object.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"

namespace tg {

void gameController::selectBlock(GameObject& block) {
  selectedBlock = ObjectRef(&block);
  lastPlayerMoved = player;
  lastMover_ = player;
}

void gameController::pressRefused(bool tooHigh) {
  audioClickDenied();
  if (interfaceController* ui = UI.get(); ui && tooHigh) ui->ShowPressHint();
}

void gameController::startMovingBlock() { controlStatus = ControlStatus::MovingBlock; }

void gameController::stopMovingBlock() { controlStatus = ControlStatus::Waiting; }

}  // namespace tg
