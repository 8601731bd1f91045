#pragma once
// Raw input as the window or a script delivers it. Positions are drawable pixels with the
// origin at the bottom left of the screen.
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

enum class Key : uint8_t { Unknown, Left, Right, Up, Down, A, D, W, S, Space, Enter, Escape, Plus, Minus, Count };

struct InputEvent {
  enum class Kind : uint8_t {
    FingerDown, FingerMove, FingerUp,  // real touches; id is the finger
    MouseMove, MouseDown, MouseUp,     // button 0 left, 1 middle, 2 right
    MouseWheel,                        // position.y holds the wheel steps
    KeyDown, KeyUp,
    Quit,
  };
  Kind kind = Kind::MouseMove;
  int64_t id = 0;
  Vec2 position{0, 0};
  int button = 0;
  Key key = Key::Unknown;
};

}  // namespace tg
