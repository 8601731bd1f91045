// Stub bodies until the touch gestures land; the tower-play side owns this file.
#include "game_controller.h"

namespace tg {

void gameController::Controls() {}
bool gameController::FingerTouchingUI(Vec2) const { return false; }

}  // namespace tg
