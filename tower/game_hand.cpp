// The player's hand on a block as the match sees it: the block pressed last and the seat that
// pressed it, and the gesture state while a block is carried (no camera gesture starts then).
#include "platform/core/game_object.h"
#include "tower/game_controller.h"

namespace tg {

void gameController::selectBlock(GameObject& block) {
  selectedBlock = ObjectRef(&block);
  lastPlayerMoved = player;
}

void gameController::startMovingBlock() { controlStatus = ControlStatus::MovingBlock; }

void gameController::stopMovingBlock() { controlStatus = ControlStatus::Waiting; }

}  // namespace tg
