#include "platform/core/timers.h"

#include <vector>

#include "platform/core/game_time.h"

namespace tg {

namespace {
// A period of zero (or less) would fire forever within one frame; it fires once a frame.
constexpr int kMaxFiresPerFrame = 100000;
// Game time is a sum of frame times; forgive its rounding so a timer due at exactly a
// frame's time fires in that frame.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

TimerId TimerQueue::start(ObjectId owner, std::function<void()> fn, double firstDelaySeconds, double periodSeconds) {
  const TimerId id = next_++;
  Timer t{owner, std::move(fn), time_.gameSeconds + firstDelaySeconds, periodSeconds};
  auto [it, _] = timers_.emplace(id, std::move(t));
  if (firstDelaySeconds <= 0) {
    it->second.due = time_.gameSeconds + std::max(periodSeconds, 0.0);
    // Copy: the callback may cancel its own timer, erasing the entry.
    auto fnCopy = it->second.fn;
    fnCopy();
  }
  return id;
}

void TimerQueue::cancel(TimerId id) { timers_.erase(id); }

void TimerQueue::cancelAllOf(ObjectId owner) {
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->second.owner == owner ? timers_.erase(it) : std::next(it);
}

void TimerQueue::fireDue() {
  std::vector<TimerId> ids;
  ids.reserve(timers_.size());
  for (auto& [id, t] : timers_) ids.push_back(id);
  const double now = time_.gameSeconds;
  for (TimerId id : ids) {
    for (int n = 0; n < kMaxFiresPerFrame; ++n) {
      auto it = timers_.find(id);
      if (it == timers_.end() || it->second.due > now + kTimeTolerance) break;
      Timer& t = it->second;
      if (t.period > 0) {
        t.due += t.period;
      } else {
        t.due = now + 1e-9;  // once per frame
      }
      auto fn = t.fn;  // the call may cancel this timer or start others
      fn();
    }
  }
}

}  // namespace tg
