#include "platform/core/input.h"

#include <algorithm>

namespace tg {

const Touch* Input::touchById(int64_t id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
  // Age the last frame: ended touches leave, the rest stand still until moved.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0, 0};
  }
  for (int64_t id : endNextFrame_)
    for (Touch& t : touches_)
      if (t.id == id) t.phase = TouchPhase::Ended;
  endNextFrame_.clear();
  mouse_.pressed = {};
  mouse_.released = {};
  mouse_.wheel = 0;
  keysPressed_ = {};

  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::FingerDown: fingerDown(e.id, e.position); break;
      case InputEvent::Kind::FingerMove: fingerMove(e.id, e.position); break;
      case InputEvent::Kind::FingerUp: fingerUp(e.id, e.position); break;
      case InputEvent::Kind::MouseMove:
        mouse_.present = true;
        mouse_.position = e.position;
        if (mouse_.held[0]) fingerMove(kMouseFingerId, e.position);
        break;
      case InputEvent::Kind::MouseDown:
        if (e.button < 0 || e.button > 2) break;
        mouse_.present = true;
        mouse_.position = e.position;
        if (!mouse_.held[e.button]) mouse_.pressed[e.button] = true;
        mouse_.held[e.button] = true;
        if (e.button == 0) fingerDown(kMouseFingerId, e.position);
        break;
      case InputEvent::Kind::MouseUp:
        if (e.button < 0 || e.button > 2) break;
        mouse_.position = e.position;
        if (mouse_.held[e.button]) mouse_.released[e.button] = true;
        mouse_.held[e.button] = false;
        if (e.button == 0) fingerUp(kMouseFingerId, e.position);
        break;
      case InputEvent::Kind::MouseWheel: mouse_.wheel += e.position.y; break;
      case InputEvent::Kind::KeyDown: {
        const auto k = static_cast<size_t>(e.key);
        if (k >= keys_.size()) break;
        if (!keys_[k]) keysPressed_[k] = true;
        keys_[k] = true;
        break;
      }
      case InputEvent::Kind::KeyUp: {
        const auto k = static_cast<size_t>(e.key);
        if (k < keys_.size()) keys_[k] = false;
        break;
      }
      case InputEvent::Kind::Quit: quit_ = true; break;
    }
  }
}

void Input::fingerDown(int64_t id, Vec2 p) {
  // A finger id reused before the old touch's end was seen: the old touch ends now, under a
  // retired id, so the new one is not confused with it.
  constexpr int64_t kRetired = INT64_MIN;
  for (Touch& t : touches_)
    if (t.id == id) {
      t.phase = TouchPhase::Ended;
      t.id = kRetired;
    }
  std::erase(endNextFrame_, id);
  touches_.push_back(Touch{id, p, {0, 0}, TouchPhase::Began});
}

void Input::fingerMove(int64_t id, Vec2 p) {
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) {
      t.delta += p - t.position;
      t.position = p;
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
      return;
    }
}

void Input::fingerUp(int64_t id, Vec2 p) {
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) {
      t.delta += p - t.position;
      t.position = p;
      if (t.phase == TouchPhase::Began) {
        endNextFrame_.push_back(id);
      } else {
        t.phase = TouchPhase::Ended;
      }
      return;
    }
}

float Input::axis(std::string_view name) const {
  // A key that went down this frame counts even if it is already up again: a quick tap between
  // two frames (an idle window runs 25 of them a second) would otherwise never move anything.
  auto down = [this](Key k) { return keyHeld(k) || keyPressed(k); };
  auto held = [&down](Key a, Key b) { return down(a) || down(b); };
  if (name == "Horizontal") return (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  if (name == "Vertical") return (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  return 0;
}

}  // namespace tg
