#pragma once
// An event of an ad network. Networks raise events on their own threads, at any moment
// relative to the game's frames, so subscribing and raising are safe from any thread.
// Subscriptions add up: subscribing the same handler twice runs it twice.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tg {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler handler) {
    auto shared = std::make_shared<const Handler>(std::move(handler));
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(shared));
  }

  // Runs every handler on the calling thread. The list is copied first, so a handler may
  // subscribe more handlers (they run from the next raise on) without deadlocking.
  void raise(Args... args) const {
    std::vector<std::shared_ptr<const Handler>> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const auto& handler : handlers) (*handler)(args...);
  }

  size_t subscriberCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Handler>> handlers_;
};

}  // namespace tg
