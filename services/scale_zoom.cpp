#include "services/scale_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/transform.h"
#include "platform/sys/random.h"

namespace tg {

double scaleZoom::periodSeconds() const { return refreshRate / 1000.0; }

void scaleZoom::onFirstFrame() {
  originalSize = transform().localScale();
  targetSize = originalSize + originalSize * targetScale / 100.0f;
  unit = (targetSize.x - originalSize.x) / (duration / refreshRate);
  // A zero or negative step count (duration 0, refreshRate 0) would make no progress, or
  // grow without end; such a pulse then makes no step at all.
  if (!std::isfinite(unit)) unit = 0;
  if (!oneShot) startZoomIn(0);
}

void scaleZoom::onActivated() {
  // Before its first frame the pulse has not started: onFirstFrame starts it.
  if (stillWhileHidden && hasStarted() && !oneShot && !pulsing()) startZoomIn(0);
}

void scaleZoom::onDeactivated() {
  if (!stillWhileHidden || !hasStarted()) return;
  stopTimers();
  transform().setLocalScale(originalSize);
}

void scaleZoom::startZoomIn(double firstDelaySeconds) {
  startPhase(zoomInTimer_, [this] { ZoomIn(); }, firstDelaySeconds);
}

void scaleZoom::startZoomOut() { startPhase(zoomOutTimer_, [this] { ZoomOut(); }, 0); }

void scaleZoom::startPhase(TimerId& timer, std::function<void()> step, double firstDelaySeconds) {
  const double later = std::max(periodSeconds(), 1e-6);  // a period of 0 steps once a frame
  if (firstDelaySeconds > 0) {
    timer = startRepeating(std::move(step), firstDelaySeconds, periodSeconds());
    return;
  }
  // The timer for the later calls exists before the first call, so that a phase ending at
  // its first call stops the right timer. When both phases end at their first call (no
  // growth) the calls at once would recurse for ever: the third in a row waits one step.
  timer = startRepeating(step, later, periodSeconds());
  if (chainDepth_ >= 2) return;
  ++chainDepth_;
  step();
  --chainDepth_;
}

void scaleZoom::stopTimers() {
  cancelTimer(zoomInTimer_);
  cancelTimer(zoomOutTimer_);
  zoomInTimer_ = zoomOutTimer_ = 0;
}

void scaleZoom::StartShot() {
  stopTimers();
  startZoomIn(0);
}

namespace {
// Summing a float step sixty times lands a hair short of the bound, which would add a 61st
// step to the default pulse; a hundredth of a step absorbs that rounding.
float roundingSlack(float unit) { return unit * 0.01f; }
}  // namespace

void scaleZoom::ZoomIn() {
  Vec3 scale = transform().localScale();
  if (unit > 0 && targetSize.x - scale.x > roundingSlack(unit)) {
    transform().setLocalScale(scale + Vec3(unit));
    return;
  }
  cancelTimer(zoomInTimer_);
  zoomInTimer_ = 0;
  startZoomOut();
}

void scaleZoom::ZoomOut() {
  Vec3 scale = transform().localScale();
  if (unit > 0 && scale.x - originalSize.x > roundingSlack(unit)) {
    transform().setLocalScale(scale - Vec3(unit));
    return;
  }
  cancelTimer(zoomOutTimer_);
  zoomOutTimer_ = 0;
  const int pauseMilliseconds = randomSource().range(sleepBetweenMin, sleepBetweenMax);
  // Whole seconds: the pause is cut down to its full seconds (1999 ms wait 1 s).
  const int pauseSeconds = pauseMilliseconds / 1000;
  if (!oneShot) startZoomIn(pauseSeconds);
}

}  // namespace tg
