#pragma once
// The input state of one frame, built from raw events by Input::beginFrame.
// - Touches carry an id, a position, the movement since the last frame and a phase; a touch
//   that ends is still reported, with phase Ended, in the frame it ended.
// - On a desktop the left mouse button also acts as one finger (id kMouseFingerId), so every
//   touch gesture can be made with the mouse.
// - The axes "Horizontal" and "Vertical" are -1, 0 or 1 from the arrow keys and WASD; a key
//   pressed and released within one frame still moves its axis in that frame.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/input_event.h"

namespace tg {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int64_t id = 0;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

struct MouseState {
  Vec2 position{0, 0};
  std::array<bool, 3> held{};
  std::array<bool, 3> pressed{};   // went down this frame
  std::array<bool, 3> released{};  // went up this frame
  float wheel = 0;
  bool present = false;  // a mouse event was ever seen
};

class Input {
 public:
  static constexpr int64_t kMouseFingerId = -1;

  // Starts a frame: ages last frame's state, then applies the events in order.
  void beginFrame(const std::vector<InputEvent>& events);

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touchById(int64_t id) const;
  const MouseState& mouse() const { return mouse_; }
  bool keyHeld(Key k) const { return keys_[static_cast<size_t>(k)]; }
  bool keyPressed(Key k) const { return keysPressed_[static_cast<size_t>(k)]; }
  // "Horizontal" or "Vertical"; 0 for any other name.
  float axis(std::string_view name) const;
  bool quitRequested() const { return quit_; }

  // The pointer that acts on colliders and user-interface elements: the first touch.
  const Touch* primaryTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }

 private:
  void fingerDown(int64_t id, Vec2 p);
  void fingerMove(int64_t id, Vec2 p);
  void fingerUp(int64_t id, Vec2 p);

  std::vector<Touch> touches_;
  // A touch that began and ended within one frame is reported as Began, then Ended in the
  // next frame, so no press goes unseen.
  std::vector<int64_t> endNextFrame_;
  MouseState mouse_;
  std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
  std::array<bool, static_cast<size_t>(Key::Count)> keysPressed_{};
  bool quit_ = false;
};

}  // namespace tg
