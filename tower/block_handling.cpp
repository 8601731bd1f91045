// Stub bodies until the block handling lands; the tower-play side owns this file.
#include "block_controller.h"

namespace tg {

void blockController::onPress() {}
void blockController::onFrame() {}
void blockController::onDrag() {}
void blockController::onRelease() {}
Sequence blockController::RecoverStatus() { co_return; }

}  // namespace tg
