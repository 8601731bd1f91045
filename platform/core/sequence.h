#pragma once
// Timed sequences on C++20 coroutines. A sequence is a member function returning Sequence;
// starting one (Behaviour::startSequence) runs it at once, inside the start call, up to its
// first wait. It then resumes in the sequences phase of later frames. It belongs to the
// object that started it (and to any objects it is tied to) and ends, its frame freed, when
// one of them is destroyed.
//
//   Sequence blink() {
//     for (;;) { toggle(); co_await waitSeconds(0.5); }
//   }
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/object_handle.h"

namespace tg {

class SequenceScheduler;
struct GameTime;

using SequenceId = uint64_t;

class Sequence {
 public:
  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    SequenceId id = 0;
    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a sequence inside another runs it as a child (at once, up to its first wait)
  // and continues when it has finished.
  struct ChildAwaiter {
    Handle child;
    SequenceId childId = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

 private:
  Handle h_;
};

// The waits. A wait of zero or fewer seconds does not wait at all, unless the sequence has
// been stopped meanwhile (its object's destruction was asked): then every wait is its end.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitGameSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitFrame waitFrame() { return {}; }
inline WaitGameSeconds waitSeconds(double gameSeconds) { return {gameSeconds}; }
inline WaitRealSeconds waitRealSeconds(double realSeconds) { return {realSeconds}; }

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const GameTime& time) : time_(time) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  SequenceId start(Sequence sequence, ObjectId owner, std::vector<ObjectId> tiedTo = {});
  // Ends a sequence (a running one ends when it next waits). Unknown ids are ignored.
  void stop(SequenceId id);
  bool running(SequenceId id) const { return entries_.count(id) != 0; }
  // Ends every sequence owned by or tied to `object`.
  void stopAllOf(ObjectId object);
  // The sequences phase of a frame: resumes every sequence whose wait is over.
  void resumeDue();
  size_t count() const { return entries_.size(); }

 private:
  friend struct WaitFrame;
  friend struct WaitGameSeconds;
  friend struct WaitRealSeconds;
  friend struct Sequence::ChildAwaiter;
  enum class Wait { None, Frame, GameTime, RealTime, Child };
  struct Entry {
    Sequence::Handle handle;
    std::vector<ObjectId> objects;  // owner first
    Wait wait = Wait::None;
    double until = 0;
    uint64_t frame = 0;
    SequenceId child = 0;
    SequenceId parent = 0;
    bool running = false;
    bool cancelled = false;
  };
  SequenceId add(Sequence::Handle h, std::vector<ObjectId> objects, SequenceId parent);
  void resume(SequenceId id);
  bool due(const Entry& e) const;
  void finish(SequenceId id);
  Entry& entry(Sequence::Handle h);

  const GameTime& time_;
  std::map<SequenceId, Entry> entries_;
  SequenceId next_ = 1;
  std::vector<SequenceId> dueScratch_;  // resumeDue's list, kept so a frame allocates none
};

}  // namespace tg
