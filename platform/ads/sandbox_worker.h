#pragma once
// The background thread of a sandbox ad network: loads finish there after their delay and
// events are raised there, as a real network does it on its own threads.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace tg {

class SandboxWorker {
 public:
  SandboxWorker();
  ~SandboxWorker();  // stops
  SandboxWorker(const SandboxWorker&) = delete;
  SandboxWorker& operator=(const SandboxWorker&) = delete;

  // Runs `work` on the worker thread `delaySeconds` from now. Work due at the same moment
  // runs in the order it was scheduled. Ignored once stopped.
  void schedule(double delaySeconds, std::function<void()> work);
  // Drops what has not run yet and joins the thread. From the worker thread itself (an event
  // handler let go of the last owner of the network) the thread is left to end by itself.
  void stop();
  // Whether nothing is scheduled and nothing is running (for tests that wait for quiet).
  bool idle() const;

 private:
  using Clock = std::chrono::steady_clock;
  // Shared with the thread, so that it outlives a stop from inside a task.
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> queue;
    bool stopping = false;
    bool running = false;
  };
  static void run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace tg
