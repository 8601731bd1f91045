/*
 * Input takes one path: pump() drains SDL's queue, shows each event to the window first, then has
 * translate() turn the ones in use into InputEvents that collect in pending_ until poll() hands
 * them over. The quit flag is set as a quit event passes through and is not cleared here, so loops
 * can test it without taking the events. While the window is hidden the same pump() runs, but only
 * a quit survives in the list.
 */
#include "platform/window/sdl_input_source.h"

#include <SDL.h>

#include "platform/window/sdl_window.h"

namespace tg {

namespace {
Key keyFor(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_s: return Key::S;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // the plus key without shift on most layouts
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}

// Other buttons, such as the side ones, give -1, which translate() takes as "drop the event".
int buttonFor(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
  }
}
}  // namespace

void disableSdlPointerTranslation() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInputSource::SdlInputSource(SdlWindow& window) : window_(window) {}

// `out` is written only when the result is true. Each accepted case resets it first, so no field
// of an earlier event is left in it.
bool SdlInputSource::translate(const SDL_Event& e, Vec2 drawable, Vec2 scale, InputEvent& out) {
  using K = InputEvent::Kind;
  // SDL counts mouse positions in window units from the top, so they are scaled and then flipped:
  // with a 1080x1920 drawable and scale 2, (100, 200) becomes (200, 1520).
  const auto mousePoint = [&](int x, int y) {
    return Vec2{float(x) * scale.x, drawable.y - float(y) * scale.y};
  };
  switch (e.type) {
    case SDL_QUIT: out = {}; out.kind = K::Quit; return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // a mouse posing as a finger
      out = {};
      out.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      out.id = int64_t(e.tfinger.fingerId);
      // Finger positions are fractions of the window, so they need the drawable size but not the
      // scale: (0.25, 0.25) on 1080x1920 gives (270, 1440).
      out.position = {e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger posing as a mouse
      out = {};
      out.kind = K::MouseMove;
      out.position = mousePoint(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      const int b = buttonFor(e.button.button);
      if (b < 0) return false;
      out = {};
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
      out.button = b;
      out.position = mousePoint(e.button.x, e.button.y);
      return true;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      out = {};
      out.kind = K::MouseWheel;
      // For the wheel, `position` holds scroll steps and not a point. A flipped direction means
      // SDL reports the opposite sign, so y is negated back.
      out.position = {float(e.wheel.x), float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y)};
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated downs; only the first passes, so one press gives one KeyDown and
      // one KeyUp.
      if (e.type == SDL_KEYDOWN && e.key.repeat) return false;
      const Key k = keyFor(e.key.keysym.sym);
      if (k == Key::Unknown) return false;
      out = {};
      out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      out.key = k;
      return true;
    }
    default: return false;
  }
}

void SdlInputSource::pump() {
  SDL_Event e;
  const Vec2 drawable = window_.drawableSize();
  const Vec2 scale = window_.pixelsPerWindowUnit();
  while (SDL_PollEvent(&e)) {
    // This comes before translate(), which returns false for window events and would let the loop
    // skip them.
    window_.handleEvent(e);
    InputEvent ev;
    if (!translate(e, drawable, scale, ev)) continue;
    if (ev.kind == InputEvent::Kind::Quit) quitSeen_ = true;
    pending_.push_back(ev);
  }
}

void SdlInputSource::dropPendingInput() {
  std::erase_if(pending_, [](const InputEvent& ev) { return ev.kind != InputEvent::Kind::Quit; });
}

void SdlInputSource::waitWhileHidden(bool (*stop)()) {
  while (!window_.visible() && !quitSeen_ && !(stop && stop())) {
    SDL_Delay(100);
    pump();
    // Dropped after each pump, so taps and keys made while hidden don't pile up and play out on
    // return.
    dropPendingInput();
  }
}

// With a null event pointer SDL leaves the event in its queue, so the next pump() still gets it.
void SdlInputSource::waitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

std::vector<InputEvent> SdlInputSource::poll(double) {
  pump();
  std::vector<InputEvent> out;
  // Swapping hands over the whole list and leaves pending_ empty, so no event is delivered twice.
  out.swap(pending_);
  lastPollCount_ = out.size();
  return out;
}

}  // namespace tg
