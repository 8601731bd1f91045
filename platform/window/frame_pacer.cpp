#include "window/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace tg {

FramePacer::FramePacer(int fps)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::clamp(fps, 1, 1000)))),
      next_(Clock::now() + period_) {}

void FramePacer::waitForNextFrame() {
  const Clock::time_point now = Clock::now();
  if (now < next_) {
    std::this_thread::sleep_until(next_);
    next_ += period_;
  } else {
    next_ = now + period_;
  }
}

}  // namespace tg
