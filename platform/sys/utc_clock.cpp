/*
 * Reads the system clock, or a manually held time that is read and changed under a mutex.
 */
#include "platform/sys/utc_clock.h"

namespace tg {

UtcClock::~UtcClock() = default;

std::chrono::system_clock::time_point UtcClock::now() const {
  return std::chrono::system_clock::now();
}

ManualUtcClock::ManualUtcClock(std::chrono::system_clock::time_point start) : time_(start) {}

std::chrono::system_clock::time_point ManualUtcClock::now() const {
  std::lock_guard lock(mutex_);
  return time_;
}

void ManualUtcClock::set(std::chrono::system_clock::time_point time) {
  std::lock_guard lock(mutex_);
  time_ = time;
}

// Read and write share one lock, so no concurrent step is lost; a negative step moves time back.
void ManualUtcClock::advance(std::chrono::system_clock::duration step) {
  std::lock_guard lock(mutex_);
  time_ += step;
}

}  // namespace tg
