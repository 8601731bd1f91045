#pragma once
// Makes an object pulse: grows its scale by a percentage in small steps, shrinks it back,
// pauses and starts again, or pulses once on demand. Runs on repeating timers in game time.
#include <cstdint>
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tg {

class scaleZoom : public BehaviourOf<scaleZoom> {
 public:
  float targetScale = 10;      // growth, percent of the starting size
  float duration = 3000;       // one growth phase, milliseconds
  float refreshRate = 50;      // between two steps, milliseconds
  int32_t sleepBetweenMin = 0; // shortest pause between pulses, milliseconds (inclusive)
  int32_t sleepBetweenMax = 0; // longest pause, milliseconds (exclusive)
  bool oneShot = false;        // pulse only when StartShot is called
  // While its object is inactive the pulse stops (its timers too) at its first size, and
  // starts again from there when the object is shown; otherwise it pulses unseen.
  bool stillWhileHidden = false;
  float unit = 0;              // size change per step, set before the first frame
  Vec3 originalSize{1, 1, 1};
  Vec3 targetSize{1, 1, 1};

  void onFirstFrame() override;
  void onActivated() override;
  void onDeactivated() override;
  // One pulse now (with oneShot unset the pulses then go on cycling).
  void StartShot();
  // The two steps of a pulse, each run by a repeating timer.
  void ZoomIn();
  void ZoomOut();

 private:
  double periodSeconds() const;
  void stopTimers();
  bool pulsing() const { return zoomInTimer_ != 0 || zoomOutTimer_ != 0; }
  void startZoomIn(double firstDelaySeconds);
  void startZoomOut();
  void startPhase(TimerId& timer, std::function<void()> step, double firstDelaySeconds);
  int chainDepth_ = 0;
  TimerId zoomInTimer_ = 0;
  TimerId zoomOutTimer_ = 0;
};

}  // namespace tg
