/*
 * Runs delayed work on one background thread, from a queue ordered by due time. schedule() adds
 * under the lock and wakes the thread, which sleeps until the earliest entry is due. stop() raises
 * a flag and empties the queue, and the loop then returns.
 */
#include "platform/ads/sandbox_worker.h"

#include <cmath>

namespace tg {

SandboxWorker::SandboxWorker() : state_(std::make_shared<State>()), thread_(run, state_) {}

SandboxWorker::~SandboxWorker() { stop(); }

void SandboxWorker::schedule(double delaySeconds, std::function<void()> work) {
  // The negated test turns NaN into 0 too, and infinity would not fit the clock's duration.
  if (!(delaySeconds > 0) || !std::isfinite(delaySeconds)) delaySeconds = 0;
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(delaySeconds));
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->queue.emplace(due, std::move(work));
  }
  state_->wake.notify_one();
}

void SandboxWorker::stop() {
  std::multimap<Clock::time_point, std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    dropped.swap(state_->queue);
  }
  state_->wake.notify_one();
  if (thread_.joinable()) {
    // A thread cannot join itself; detached, it leaves the loop after the current task.
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  // `dropped` goes here, off the lock: its closures may own network objects.
}

bool SandboxWorker::idle() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.empty() && !state_->running;
}

void SandboxWorker::run(std::shared_ptr<State> state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    if (state->stopping) return;
    if (state->queue.empty()) {
      state->wake.wait(lock);
      continue;
    }
    auto first = state->queue.begin();
    if (first->first > Clock::now()) {
      // Earlier work may arrive meanwhile, so the front is read again after waking.
      state->wake.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> work = std::move(first->second);
    state->queue.erase(first);
    state->running = true;
    // Unlocked, so the work may itself call schedule() or stop().
    lock.unlock();
    work();
    work = nullptr;
    lock.lock();
    state->running = false;
  }
}

}  // namespace tg
