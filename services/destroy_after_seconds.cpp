/*
 * Starts a sequence on the first frame that waits out the delay, then destroys the object.
 */
#include "services/destroy_after_seconds.h"

#include "platform/core/scene.h"

namespace tg {

void destroyAfterSeconds::onFirstFrame() { startSequence(removeLater()); }

Sequence destroyAfterSeconds::removeLater() {
  co_await waitSeconds(delayTime);
  scene().destroy(&gameObject());
}

}  // namespace tg
