#pragma once
// Work handed to the game thread from other threads (ad networks finish loads on their own
// threads). The frame loop runs what was posted at the start of each frame, in order.
#include <functional>
#include <mutex>
#include <vector>

namespace tg {

class GameThreadQueue {
 public:
  static GameThreadQueue& instance();
  void post(std::function<void()> fn);
  // Runs everything posted so far (work posted while draining waits for the next call).
  void drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

inline void postToGameThread(std::function<void()> fn) { GameThreadQueue::instance().post(std::move(fn)); }

}  // namespace tg
