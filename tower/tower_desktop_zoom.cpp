/*
 * Turns the mouse wheel and the plus and minus keys into zoom steps for the camController on the
 * same object, while a match is being played and game time runs. The game controller is found by
 * tag and kept.
 */
#include "tower/tower_desktop_zoom.h"

#include "tower/cam_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

const gameController* towerDesktopZoom::controller() {
  if (!controller_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  return controller_.get();
}

void towerDesktopZoom::onFrame() {
  const gameController* gc = controller();
  // Not while paused (options, tutorial) or off the game screen.
  if (!gc || gc->gameStatus != GameStatus::Playing || time().timeScale <= 0) return;
  camController* rig = gameObject().get<camController>();
  if (!rig) return;
  const Input& in = input();
  int steps = 0;
  if (in.mouse().wheel > 0) steps -= 1;  // wheel away from the player: closer
  if (in.mouse().wheel < 0) steps += 1;
  if (in.keyPressed(Key::Plus)) steps -= 1;
  if (in.keyPressed(Key::Minus)) steps += 1;
  // Wheel and keys add up within a frame: wheel closer with Plus gives -2 steps, with Minus 0 and
  // no call.
  if (steps != 0) rig->Zoom(steps * stepDegrees);
}

}  // namespace tg
