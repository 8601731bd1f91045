#include "scale_zoom.h"

#include <cmath>

#include "core/platform_services.h"
#include "core/transform.h"
#include "sys/random.h"

namespace tg {

double scaleZoom::periodSeconds() const { return refreshRate / 1000.0; }

void scaleZoom::onFirstFrame() {
  originalSize = transform().localScale();
  targetSize = originalSize + originalSize * targetScale / 100.0f;
  unit = (targetSize.x - originalSize.x) / (duration / refreshRate);
  // A zero or negative step count (duration 0, refreshRate 0) would make no progress, or
  // grow without end; such a pulse then makes no step at all.
  if (!std::isfinite(unit)) unit = 0;
  if (!oneShot) zoomInTimer_ = startRepeating([this] { ZoomIn(); }, 0, periodSeconds());
}

void scaleZoom::stopTimers() {
  cancelTimer(zoomInTimer_);
  cancelTimer(zoomOutTimer_);
  zoomInTimer_ = zoomOutTimer_ = 0;
}

void scaleZoom::StartShot() {
  stopTimers();
  zoomInTimer_ = startRepeating([this] { ZoomIn(); }, 0, periodSeconds());
}

void scaleZoom::ZoomIn() {
  Vec3 scale = transform().localScale();
  if (targetSize.x > scale.x && unit > 0) {
    transform().setLocalScale(scale + Vec3(unit));
    return;
  }
  cancelTimer(zoomInTimer_);
  zoomInTimer_ = 0;
  zoomOutTimer_ = startRepeating([this] { ZoomOut(); }, 0, periodSeconds());
}

void scaleZoom::ZoomOut() {
  Vec3 scale = transform().localScale();
  if (originalSize.x < scale.x && unit > 0) {
    transform().setLocalScale(scale - Vec3(unit));
    return;
  }
  cancelTimer(zoomOutTimer_);
  zoomOutTimer_ = 0;
  const int pauseMilliseconds = randomSource().range(sleepBetweenMin, sleepBetweenMax);
  // Whole seconds: the pause is cut down to its full seconds (1999 ms wait 1 s).
  const int pauseSeconds = pauseMilliseconds / 1000;
  if (!oneShot) zoomInTimer_ = startRepeating([this] { ZoomIn(); }, pauseSeconds, periodSeconds());
}

}  // namespace tg
