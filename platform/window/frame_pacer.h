#pragma once
// Caps the frame rate by sleeping until the next frame is due. With vsync the swap already
// waits for the display and the pacer rarely sleeps; without it (Xvfb, some drivers) the
// pacer keeps the loop from spinning, and on frames where nothing is drawn it is what makes
// the program wait.
#include <chrono>

namespace tg {

class FramePacer {
 public:
  explicit FramePacer(int framesPerSecond);
  // Sleeps until one frame period after the previous frame began; after a long frame the
  // schedule restarts from now instead of rushing to catch up.
  void waitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration period_;
  Clock::time_point next_;
};

}  // namespace tg
