#pragma once
#include <vector>

#include "platform/core/input_event.h"

namespace tg {

// Delivers the raw input events of one frame: the window's event queue, or a script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Events that happened up to `realSeconds` (the frame's real time since the scene started).
  virtual std::vector<InputEvent> poll(double realSeconds) = 0;
};

class NoInput final : public InputSource {
 public:
  std::vector<InputEvent> poll(double) override { return {}; }
};

}  // namespace tg
