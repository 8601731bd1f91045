#pragma once
// Caps the frame rate by waiting until the next frame is due. With vsync the swap already
// waits for the display and the pacer rarely waits; without it (Xvfb, some drivers) the
// pacer keeps the loop from spinning. While the screen stands still the loop slows to the
// idle rate, and a wait at that rate ends early when input arrives.
#include <chrono>
#include <functional>

namespace tg {

struct FramePacerSettings {
  int framesPerSecond = 60;
  int idleFramesPerSecond = 25;   // high enough that a tick backlog at time scale 3.5 stays small
  double idleAfterSeconds = 0.5;  // this long without a drawn frame or input counts as idle
};

class FramePacer {
 public:
  explicit FramePacer(FramePacerSettings settings = {});
  // Says whether the frame just run drew something or saw input.
  void frameDone(bool drewOrHadInput);
  bool idle() const;
  // Waits until the next frame is due. `waitForInput(ms)` is used while idle: it should
  // return early when input arrives. After a long frame the schedule restarts from now
  // instead of rushing to catch up.
  void waitForNextFrame(const std::function<void(int milliseconds)>& waitForInput);

 private:
  using Clock = std::chrono::steady_clock;
  FramePacerSettings settings_;
  Clock::duration period_, idlePeriod_;
  Clock::time_point frameStart_;
  Clock::time_point lastActive_;
};

}  // namespace tg
