// The sandbox networks' worker in a page: a page has one thread (threads there need
// cross-origin isolation), so loads finish and events are raised from the browser's timers,
// between two frames, as a real network's callbacks arrive in a page.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/sandbox_worker.h"

namespace tg {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsUntil(Clock::time_point due) {
  return std::max(0.0, std::chrono::duration<double, std::milli>(due - Clock::now()).count());
}

// The worker's state is its own (private) type: these take it as a template argument.
template <class State>
void armTimer(const std::shared_ptr<State>& state, Clock::time_point due);

// Runs everything that is due, in order (work due at the same moment keeps the order it was
// scheduled in).
template <class State>
void runDue(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->stopping && !state->queue.empty() && state->queue.begin()->first <= Clock::now()) {
    std::function<void()> work = std::move(state->queue.begin()->second);
    state->queue.erase(state->queue.begin());
    state->running = true;
    lock.unlock();
    work();
    work = nullptr;
    lock.lock();
    state->running = false;
  }
  // A timer that fired a moment early leaves its work behind: it gets one more.
  if (!state->stopping && !state->queue.empty() && millisecondsUntil(state->queue.begin()->first) < 5)
    armTimer(state, state->queue.begin()->first);
}

// One browser timer per piece of work, holding the state until it fires.
template <class State>
void armTimer(const std::shared_ptr<State>& state, Clock::time_point due) {
  emscripten_set_timeout(
      [](void* data) {
        auto* held = static_cast<std::shared_ptr<State>*>(data);
        const std::shared_ptr<State> s = std::move(*held);
        delete held;
        runDue(s);
      },
      millisecondsUntil(due), new std::shared_ptr<State>(state));
}

}  // namespace

SandboxWorker::SandboxWorker() : state_(std::make_shared<State>()) {}

SandboxWorker::~SandboxWorker() { stop(); }

void SandboxWorker::schedule(double delaySeconds, std::function<void()> work) {
  if (!(delaySeconds > 0) || !std::isfinite(delaySeconds)) delaySeconds = 0;
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->queue.emplace(due, std::move(work));
  }
  armTimer(state_, due);
}

void SandboxWorker::stop() {
  std::multimap<Clock::time_point, std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    dropped.swap(state_->queue);
  }
  // `dropped` goes here, off the lock: its closures may own network objects.
}

bool SandboxWorker::idle() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.empty() && !state_->running;
}

}  // namespace tg
