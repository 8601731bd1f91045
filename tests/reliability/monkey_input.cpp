/*
 * Turns a seeded random sequence into input events, one batch per poll. A poll first advances or
 * releases the fingers, mouse button and keys already held, then may start one new gesture.
 * Starting a gesture emits its opening events and, except for the wheel, records what is held and
 * for how many polls; later polls finish it from that record. The order of random draws decides
 * all that follows, so adding or moving a draw changes the events a seed produces.
 */
#include "tests/reliability/monkey_input.h"

#include <algorithm>

#include "platform/core/input.h"

namespace tg::test {

namespace {
using Kind = InputEvent::Kind;

InputEvent finger(Kind kind, int64_t id, Vec2 at) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = at;
  return e;
}

InputEvent mouse(Kind kind, Vec2 at, int button = 0) {
  InputEvent e;
  e.kind = kind;
  e.position = at;
  e.button = button;
  return e;
}
}  // namespace

MonkeyInput::MonkeyInput(uint64_t seed, MonkeySettings settings) : random_(seed), settings_(settings) {}

Vec2 MonkeyInput::anywhere() {
  return {random_.range(0.0f, settings_.screenPixels.x), random_.range(0.0f, settings_.screenPixels.y)};
}

// Reaches half a screen past each edge: for a width of 1080, x is drawn between -540 and 1620.
Vec2 MonkeyInput::offScreen() {
  const Vec2 size = settings_.screenPixels;
  return {random_.range(-0.5f * size.x, 1.5f * size.x), random_.range(-0.5f * size.y, 1.5f * size.y)};
}

// The hold is added to the lifetime so it does not eat into the movement. With 20 frames and a
// hold of 30, the finger rests for 30 polls, moves on the next 19 and lifts on the 50th.
void MonkeyInput::startFinger(std::vector<InputEvent>& out, Vec2 at, Vec2 step, int frames, int holdFrames) {
  const int64_t id = nextFingerId_++;
  fingers_.push_back({id, at, step, frames + holdFrames, holdFrames});
  out.push_back(finger(Kind::FingerDown, id, at));
}

void MonkeyInput::startControlClick(std::vector<InputEvent>& out) {
  std::vector<MonkeyTarget> now = targets ? targets() : std::vector<MonkeyTarget>{};
  // With nothing to click, no event is sent, though start() has already counted the gesture.
  if (now.empty()) return;
  const MonkeyTarget& target = now[static_cast<size_t>(random_.range(0, static_cast<int>(now.size())))];
  // Searching before adding keeps each name once, in first-click order.
  if (std::find(clicked_.begin(), clicked_.end(), target.name) == clicked_.end()) clicked_.push_back(target.name);
  const Vec2 at{random_.range(target.min.x, target.max.x), random_.range(target.min.y, target.max.y)};
  const int hold = random_.range(1, 6);
  // There is a single mouse state, so a click that finds the button held goes to a new finger
  // instead. The draw comes first in the condition and is made in either case.
  if (random_.range(0, 2) == 0 && !mouseHeld_) {
    mouseHeld_ = true;
    mouseAt_ = at;
    mouseStep_ = {0, 0};
    mouseFramesLeft_ = hold;
    out.push_back(mouse(Kind::MouseMove, at));
    out.push_back(mouse(Kind::MouseDown, at));
  } else {
    startFinger(out, at, {0, 0}, hold);
  }
}

void MonkeyInput::start(std::vector<InputEvent>& out) {
  ++gestures_;
  if (random_.range(0, 100) < settings_.controlPercent) {
    startControlClick(out);
    return;
  }
  const float size = std::max(settings_.screenPixels.x, settings_.screenPixels.y);
  const bool outside = random_.range(0, 100) < settings_.outsidePercent;
  // Place and length are drawn before the gesture is chosen, so they are used up even by gestures
  // that ignore them, such as the wheel.
  const Vec2 at = outside ? offScreen() : anywhere();
  const int frames = random_.range(1, settings_.longestGestureFrames + 1);
  switch (random_.range(0, 10)) {
    case 0:  // a tap
      startFinger(out, at, {0, 0}, random_.range(1, 4));
      break;
    case 1:
    case 2: {  // a drag or a swipe, slow or fast
      // Speeds are pixels per poll, scaled by the longer screen side: at 1920, 0.06 is about 115
      // pixels.
      const float speed = random_.range(0.001f, 0.06f) * size;
      const float angle = random_.range(0.0f, 6.2831853f);
      startFinger(out, at, {speed * std::cos(angle), speed * std::sin(angle)}, frames);
      break;
    }
    case 3: {  // a pinch: two fingers moving apart or together
      const Vec2 centre = at;
      const float speed = random_.range(-0.02f, 0.02f) * size;
      const float angle = random_.range(0.0f, 6.2831853f);
      const Vec2 direction{std::cos(angle), std::sin(angle)};
      const float gap = random_.range(0.02f, 0.3f) * size;
      // The fingers start on opposite sides of the centre with opposite steps, so the centre stays
      // put. A positive speed spreads them and a negative one brings them together, even past each
      // other.
      startFinger(out, centre + direction * gap, direction * speed, frames);
      startFinger(out, centre - direction * gap, direction * -speed, frames);
      break;
    }
    case 4:  // a second finger while another is down, or a stray finger that holds still
      startFinger(out, at, {random_.range(-8.0f, 8.0f), random_.range(-8.0f, 8.0f)}, frames);
      break;
    case 8: {  // a long press, then a drag: how a block is picked up and pulled
      // Without a pickPoints callback, or when it returns no points, the press falls back to the
      // random place drawn above.
      std::vector<Vec2> points = pickPoints && random_.range(0, 2) == 0 ? pickPoints() : std::vector<Vec2>{};
      const Vec2 from = points.empty() ? at : points[static_cast<size_t>(random_.range(0, int(points.size())))];
      const float speed = random_.range(0.002f, 0.02f) * size;
      const float angle = random_.range(0.0f, 6.2831853f);
      startFinger(out, from, {speed * std::cos(angle), speed * std::sin(angle)}, frames + 20, random_.range(25, 50));
      break;
    }
    case 5:  // a mouse drag or click with any button
      // While the button is already held this gesture does nothing, which keeps one press from
      // overwriting another's countdown.
      if (!mouseHeld_) {
        const int button = random_.range(0, 4) == 0 ? random_.range(1, 3) : 0;
        mouseHeld_ = true;
        mouseAt_ = at;
        mouseStep_ = {random_.range(-0.03f, 0.03f) * size, random_.range(-0.03f, 0.03f) * size};
        mouseFramesLeft_ = frames;
        out.push_back(mouse(Kind::MouseMove, at, button));
        out.push_back(mouse(Kind::MouseDown, at, button));
      }
      break;
    case 6: {  // the wheel
      // A wheel event carries its scroll amount in the position field, here a whole number from -3
      // to 3 in y.
      InputEvent wheel = mouse(Kind::MouseWheel, {0, static_cast<float>(random_.range(-3, 4))});
      out.push_back(wheel);
      break;
    }
    default: {  // a key, held for a while
      // Starts at 1, so the key with value 0 is not drawn.
      const Key key = static_cast<Key>(random_.range(1, static_cast<int>(Key::Count)));
      InputEvent down;
      down.kind = Kind::KeyDown;
      down.key = key;
      out.push_back(down);
      keysHeld_.emplace_back(key, random_.range(1, frames + 1));
      break;
    }
  }
}

// The elapsed time is ignored: durations count polls, so a slow machine gets the same gestures as
// a fast one.
std::vector<InputEvent> MonkeyInput::poll(double) {
  std::vector<InputEvent> out;
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    // Counting down first means a finger with one frame left lifts on the next poll, at its last
    // position and without another move.
    if (--it->framesLeft <= 0) {
      out.push_back(finger(Kind::FingerUp, it->id, it->position));
      it = fingers_.erase(it);
      continue;
    }
    // During the hold no event is sent, so the finger stays down and still until the count runs
    // out.
    if (it->holdFrames > 0) {
      --it->holdFrames;
    } else if (it->step.x != 0 || it->step.y != 0) {
      it->position = it->position + it->step;
      out.push_back(finger(Kind::FingerMove, it->id, it->position));
    }
    ++it;
  }
  if (mouseHeld_) {
    if (--mouseFramesLeft_ <= 0) {
      mouseHeld_ = false;
      out.push_back(mouse(Kind::MouseUp, mouseAt_));
    } else if (mouseStep_.x != 0 || mouseStep_.y != 0) {
      mouseAt_ = mouseAt_ + mouseStep_;
      out.push_back(mouse(Kind::MouseMove, mouseAt_));
    }
  }
  for (auto it = keysHeld_.begin(); it != keysHeld_.end();) {
    if (--it->second <= 0) {
      InputEvent up;
      up.kind = Kind::KeyUp;
      up.key = it->first;
      out.push_back(up);
      it = keysHeld_.erase(it);
    } else {
      ++it;
    }
  }
  // Comes last so that a new gesture is not advanced in the poll that began it: its press and
  // release fall in different polls. The limit is tested before starting, so a pinch begun with
  // four fingers down makes six.
  if (random_.range(0, 100) < settings_.actionPercent && fingers_.size() < 5) start(out);
  return out;
}

}  // namespace tg::test
