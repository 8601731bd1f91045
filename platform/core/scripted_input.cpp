/*
 * Keeps scripted input events sorted by time and hands each out once as time passes. Taps, swipes
 * and key presses are broken into single events that go through at(), and poll() advances an index
 * over the list. Add events later than the last polled time, because an earlier insertion shifts
 * what that index points at.
 */
#include "platform/core/scripted_input.h"

#include <algorithm>

#include "platform/core/input.h"

namespace tg {

ScriptedInput& ScriptedInput::at(double seconds, InputEvent e) {
  // Equal times keep the order of the calls, so a tap held for 0 seconds still goes down before
  // up.
  auto pos = std::upper_bound(events_.begin(), events_.end(), seconds,
                              [](double s, const Timed& t) { return s < t.seconds; });
  events_.insert(pos, Timed{seconds, e});
  return *this;
}

namespace {
InputEvent pointer(InputEvent::Kind fingerKind, InputEvent::Kind mouseKind, int64_t finger, Vec2 p) {
  InputEvent e;
  e.position = p;
  if (finger == Input::kMouseFingerId) {
    e.kind = mouseKind;
    e.button = 0;
  } else {
    e.kind = fingerKind;
    e.id = finger;
  }
  return e;
}
}  // namespace

ScriptedInput& ScriptedInput::tap(double seconds, Vec2 position, int64_t finger, double holdSeconds) {
  using K = InputEvent::Kind;
  at(seconds, pointer(K::FingerDown, K::MouseDown, finger, position));
  return at(seconds + holdSeconds, pointer(K::FingerUp, K::MouseUp, finger, position));
}

ScriptedInput& ScriptedInput::swipe(double seconds, Vec2 from, Vec2 to, double durationSeconds, int steps,
                                    int64_t finger) {
  using K = InputEvent::Kind;
  // Keeps the division below off zero and guarantees one move, which ends at `to`.
  steps = std::max(steps, 1);
  at(seconds, pointer(K::FingerDown, K::MouseDown, finger, from));
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps over 0.2 s from second 1, moves fall at 1.05, 1.10, 1.15 and 1.20.
    const float f = float(i) / float(steps);
    at(seconds + durationSeconds * f, pointer(K::FingerMove, K::MouseMove, finger, from + (to - from) * f));
  }
  // The extra microsecond exceeds poll()'s tolerance, so a poll at exactly the end time returns
  // the last move but not yet the release.
  return at(seconds + durationSeconds + 1e-6, pointer(K::FingerUp, K::MouseUp, finger, to));
}

ScriptedInput& ScriptedInput::key(double seconds, Key k, double holdSeconds) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.key = k;
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  at(seconds, down);
  return at(seconds + holdSeconds, up);
}

std::vector<InputEvent> ScriptedInput::poll(double realSeconds) {
  std::vector<InputEvent> out;
  // A small tolerance so that an event scheduled at exactly a frame's time is not pushed to
  // the next frame by rounding.
  while (next_ < events_.size() && events_[next_].seconds <= realSeconds + 1e-9) out.push_back(events_[next_++].event);
  return out;
}

}  // namespace tg
