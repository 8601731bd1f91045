/*
 * Collects work from other threads under a mutex and runs it on the draining thread.
 */
#include "platform/core/game_thread_queue.h"

namespace tg {

GameThreadQueue& GameThreadQueue::instance() {
  static GameThreadQueue queue;
  return queue;
}

void GameThreadQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

void GameThreadQueue::drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    // Swapping frees the lock before the work runs, so a job may post again without deadlock.
    work.swap(queue_);
  }
  for (auto& fn : work) fn();
}

size_t GameThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace tg
