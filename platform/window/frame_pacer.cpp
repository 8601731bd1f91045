/*
 * Paces a loop by counting each frame's due time from the start of the one before. frameDone()
 * stamps the last activity, idle() measures the time since, and waitForNextFrame() picks the
 * period from that and moves the start on.
 */
#include "platform/window/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace tg {

namespace {
std::chrono::steady_clock::duration periodOf(int fps) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / std::clamp(fps, 1, 1000)));
}
}  // namespace

// The idle period is at least the normal one, so an idle rate set above the frame rate has no
// effect.
FramePacer::FramePacer(FramePacerSettings s)
    : settings_(s),
      period_(periodOf(s.framesPerSecond)),
      idlePeriod_(std::max(periodOf(s.idleFramesPerSecond), periodOf(s.framesPerSecond))),
      frameStart_(Clock::now()),
      lastActive_(Clock::now()) {}

void FramePacer::frameDone(bool active) {
  if (active) lastActive_ = Clock::now();
}

bool FramePacer::idle() const {
  return Clock::now() - lastActive_ > std::chrono::duration<double>(std::max(settings_.idleAfterSeconds, 0.0));
}

void FramePacer::waitForNextFrame(const std::function<void(int)>& waitForInput) {
  const bool slow = idle();
  const Clock::time_point due = frameStart_ + (slow ? idlePeriod_ : period_);
  const Clock::time_point now = Clock::now();
  if (now < due) {
    if (slow && waitForInput) {
      // The cast cuts 0.4 ms to 0, so at least 1 is asked for.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
      waitForInput(int(std::max<long long>(ms, 1)));
    } else {
      std::this_thread::sleep_until(due);
    }
  }
  // Woken early by input: the frame starts now. On time: keep the beat. Far behind: restart.
  const Clock::time_point after = Clock::now();
  // With a 16 ms period and a frame due at 100, waking at 105 keeps 100, so the next is due at
  // 116; waking at 120 restarts from 120.
  frameStart_ = after < due ? after : (after - due > period_ ? after : due);
}

}  // namespace tg
