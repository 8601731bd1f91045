#pragma once
// Replays touches, mouse and keys at given real times (seconds since the scene started),
// for tests and demos. Events due by a frame's time are delivered in that frame, in order.
#include <vector>

#include "platform/core/input_source.h"

namespace tg {

class ScriptedInput final : public InputSource {
 public:
  ScriptedInput& at(double seconds, InputEvent e);
  // A finger (or, with id Input::kMouseFingerId, the left mouse button) down and up.
  ScriptedInput& tap(double seconds, Vec2 position, int64_t finger = 1, double holdSeconds = 0.05);
  // A finger dragged in a straight line in `steps` moves over `durationSeconds`.
  ScriptedInput& swipe(double seconds, Vec2 from, Vec2 to, double durationSeconds, int steps = 6, int64_t finger = 1);
  ScriptedInput& key(double seconds, Key k, double holdSeconds = 0.1);

  std::vector<InputEvent> poll(double realSeconds) override;
  bool finished() const { return next_ >= events_.size(); }

 private:
  struct Timed {
    double seconds;
    InputEvent event;
  };
  std::vector<Timed> events_;  // kept sorted by time, stable for equal times
  size_t next_ = 0;
};

}  // namespace tg
