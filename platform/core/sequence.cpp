#include "platform/core/sequence.h"

#include <cassert>
#include <cstdio>
#include <exception>

#include "platform/core/game_time.h"

namespace tg {

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw across frames; an escaped exception is a programmer error.
  std::fputs("uncaught exception in a timed sequence\n", stderr);
  std::terminate();
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& [id, e] : entries_) e.handle.destroy();
}

SequenceScheduler::Entry& SequenceScheduler::entry(Sequence::Handle h) {
  auto it = entries_.find(h.promise().id);
  assert(it != entries_.end() && "a wait outside a started sequence");
  return it->second;
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
  auto& s = *h.promise().scheduler;
  auto& e = s.entry(h);
  e.wait = SequenceScheduler::Wait::Frame;
  e.frame = s.time_.frame;
}

bool WaitGameSeconds::await_suspend(Sequence::Handle h) const {
  auto& s = *h.promise().scheduler;
  auto& e = s.entry(h);
  if (seconds <= 0) return e.cancelled;  // suspending a stopped sequence ends it
  e.wait = SequenceScheduler::Wait::GameTime;
  e.until = s.time_.gameSeconds + seconds;
  return true;
}

bool WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  auto& s = *h.promise().scheduler;
  auto& e = s.entry(h);
  if (seconds <= 0) return e.cancelled;
  e.wait = SequenceScheduler::Wait::RealTime;
  e.until = s.time_.realSeconds + seconds;
  return true;
}

bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
  auto& s = *parent.promise().scheduler;
  const SequenceId parentId = parent.promise().id;
  if (s.entry(parent).cancelled) {
    // Stopped while running (its object's destruction was asked): the child never starts.
    child.destroy();
    return true;
  }
  auto objects = s.entry(parent).objects;
  childId = s.add(child, std::move(objects), parentId);
  s.resume(childId);
  // Finished at once: carry on without waiting, unless the child's run stopped the parent.
  if (!s.running(childId)) return s.entries_.at(parentId).cancelled;
  auto& pe = s.entries_.at(parentId);
  pe.wait = SequenceScheduler::Wait::Child;
  pe.child = childId;
  return true;
}

SequenceId SequenceScheduler::add(Sequence::Handle h, std::vector<ObjectId> objects, SequenceId parent) {
  const SequenceId id = next_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  Entry e;
  e.handle = h;
  e.objects = std::move(objects);
  e.parent = parent;
  entries_.emplace(id, std::move(e));
  return id;
}

SequenceId SequenceScheduler::start(Sequence sequence, ObjectId owner, std::vector<ObjectId> tiedTo) {
  std::vector<ObjectId> objects{owner};
  objects.insert(objects.end(), tiedTo.begin(), tiedTo.end());
  const SequenceId id = add(sequence.release(), std::move(objects), 0);
  resume(id);
  return id;
}

void SequenceScheduler::resume(SequenceId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  e.wait = Wait::None;
  e.running = true;
  Sequence::Handle h = e.handle;
  h.resume();
  // `e` may have moved? No: std::map keeps node addresses stable across inserts.
  e.running = false;
  if (h.done() || e.cancelled) finish(id);
}

void SequenceScheduler::finish(SequenceId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  const SequenceId parent = it->second.parent;
  const bool cancelled = it->second.cancelled;
  it->second.handle.destroy();
  entries_.erase(it);
  if (!parent) return;
  auto pit = entries_.find(parent);
  if (pit == entries_.end()) return;
  if (cancelled) {
    stop(parent);
  } else if (pit->second.wait == Wait::Child && pit->second.child == id) {
    resume(parent);  // the awaited child is done: its parent carries on in the same phase
  }
}

void SequenceScheduler::stop(SequenceId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (e.cancelled) return;
  e.cancelled = true;
  if (e.child) stop(e.child);
  if (!e.running) finish(id);
}

void SequenceScheduler::stopAllOf(ObjectId object) {
  std::vector<SequenceId> doomed;
  for (auto& [id, e] : entries_)
    for (ObjectId o : e.objects)
      if (o == object) {
        doomed.push_back(id);
        break;
      }
  for (SequenceId id : doomed) stop(id);
}

bool SequenceScheduler::due(const Entry& e) const {
  switch (e.wait) {
    case Wait::Frame: return time_.frame > e.frame;
    // Times are sums of frame times; forgive their rounding.
    case Wait::GameTime: return time_.gameSeconds + 1e-9 >= e.until;
    case Wait::RealTime: return time_.realSeconds + 1e-9 >= e.until;
    case Wait::Child:
    case Wait::None: return false;
  }
  return false;
}

void SequenceScheduler::resumeDue() {
  // Taken out while in use: a sequence resumed here may reach this scheduler again.
  std::vector<SequenceId> ids = std::move(dueScratch_);
  ids.clear();
  for (auto& [id, e] : entries_) ids.push_back(id);
  for (SequenceId id : ids) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.cancelled || it->second.running) continue;
    if (due(it->second)) resume(id);
  }
  dueScratch_ = std::move(ids);
}

}  // namespace tg
