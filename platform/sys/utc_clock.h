#pragma once

#include <chrono>
#include <mutex>

namespace tg {

// The wall clock in UTC, behind an interface so tests can set the date.
class UtcClock {
 public:
  virtual ~UtcClock();
  virtual std::chrono::system_clock::time_point now() const;
};

// A clock that only moves when told; safe to set from one thread while others read.
class ManualUtcClock : public UtcClock {
 public:
  explicit ManualUtcClock(std::chrono::system_clock::time_point start = {});

  std::chrono::system_clock::time_point now() const override;
  void set(std::chrono::system_clock::time_point time);
  void advance(std::chrono::system_clock::duration step);

 private:
  mutable std::mutex mutex_;
  std::chrono::system_clock::time_point time_;
};

}  // namespace tg
