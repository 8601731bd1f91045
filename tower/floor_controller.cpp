/*
 * Ends the match when a tower block touches this object, with groundEndsMatch judging from the
 * match status and the block's falling and fallingWrong flags.
 */
#include "tower/floor_controller.h"

#include "tower/block_controller.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/rules/match_end.h"
#include "tower/tower_tags.h"

namespace tg {

void floorController::onFirstFrame() {
  if (GameObject* o = scene().findByTag(tags::kGameController)) gc = Ref<gameController>(o->get<gameController>());
}

void floorController::onContactBegin(GameObject& other) {
  if (!other.compareTag(tags::kBlock)) return;
  const blockController* bc = other.get<blockController>();
  gameController* g = gc.get();
  // Without a block component or a controller the contact is ignored.
  if (bc && g && groundEndsMatch(g->gameStatus, bc->falling, bc->fallingWrong)) g->GameOver();
}

}  // namespace tg
