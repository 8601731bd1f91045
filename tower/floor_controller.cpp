#include "floor_controller.h"

#include "block_controller.h"
#include "core/scene.h"
#include "game_controller.h"

namespace tg {

void floorController::onFirstFrame() {
  if (GameObject* o = scene().findByTag("GameController")) gc = Ref<gameController>(o->get<gameController>());
}

void floorController::onContactBegin(GameObject& other) {
  if (!other.compareTag("block")) return;
  const blockController* bc = other.get<blockController>();
  if (!bc || bc->falling || bc->fallingWrong) return;
  gameController* g = gc.get();
  if (g && g->gameStatus == GameStatus::Playing) g->GameOver();
}

}  // namespace tg
