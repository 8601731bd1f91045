#pragma once
// Repeating timers of objects, in game time. A timer fires in the timers phase as many
// times as its period fits into the game time that passed, so a 50 ms timer at time scale
// 3.5 fires several times in one frame. A first delay of 0 makes the first call at once,
// inside the start call. Timers end with their object.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/object_handle.h"

namespace tg {

struct GameTime;
using TimerId = uint64_t;

class TimerQueue {
 public:
  explicit TimerQueue(const GameTime& time) : time_(time) {}
  TimerId start(ObjectId owner, std::function<void()> fn, double firstDelaySeconds, double periodSeconds);
  void cancel(TimerId id);
  void cancelAllOf(ObjectId owner);
  bool active(TimerId id) const { return timers_.count(id) != 0; }
  // The timers phase.
  void fireDue();
  size_t count() const { return timers_.size(); }

 private:
  struct Timer {
    ObjectId owner;
    std::function<void()> fn;
    double due = 0;
    double period = 0;
  };
  const GameTime& time_;
  std::map<TimerId, Timer> timers_;
  TimerId next_ = 1;
};

}  // namespace tg
