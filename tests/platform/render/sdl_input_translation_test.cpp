// The window's events as raw input: drawable pixels with the origin at the bottom left, real
// fingers and the mouse kept apart so that one finger never counts twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/sdl_input_source.h"

namespace tg {
namespace {

// Finger positions are fractions of this size, so x = 0.25 becomes 0.25 * 1080 = 270, and its
// height is what y is flipped against.
constexpr Vec2 kDrawable{1080, 1920};
constexpr Vec2 kHighDpi{2, 2};  // a 540 x 960 window on a 2x screen

// SDL gives finger coordinates as fractions from 0 to 1 with y growing downwards. The event starts
// zeroed, so fields not set here hold 0.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Here x and y are in window units, not fractions, and `which` is the mouse's id, where
// SDL_TOUCH_MOUSEID marks a press that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlInputTranslation, FingersAreInDrawablePixelsFromTheBottomLeft) {
  InputEvent out;
  // The scale of 2 must not touch fingers, because the fraction already spans the whole drawable:
  // x stays 270, not 540, and y is 1920 - 0.25 * 1920 = 1440.
  ASSERT_TRUE(SdlInputSource::translate(finger(SDL_FINGERDOWN, 3, 11, 0.25f, 0.25f), kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::FingerDown);
  EXPECT_EQ(out.id, 11);
  EXPECT_FLOAT_EQ(out.position.x, 270);
  EXPECT_FLOAT_EQ(out.position.y, 1440) << "a quarter down from the top is three quarters up";
  // The far corner (1, 1) is the bottom right, so x reaches the full width and y drops to 0.
  ASSERT_TRUE(SdlInputSource::translate(finger(SDL_FINGERMOTION, 3, 11, 1, 1), kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::FingerMove);
  EXPECT_FLOAT_EQ(out.position.x, 1080);
  EXPECT_FLOAT_EQ(out.position.y, 0);
  ASSERT_TRUE(SdlInputSource::translate(finger(SDL_FINGERUP, 3, 11, 0, 0), kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::FingerUp);
}

TEST(SdlInputTranslation, MouseIsScaledToDrawablePixelsAndFlipped) {
  InputEvent out;
  ASSERT_TRUE(SdlInputSource::translate(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 200), kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(out.button, 0);
  EXPECT_FLOAT_EQ(out.position.x, 200);
  // The click is 200 window units down, which is 400 drawable pixels, so it lies 1520 up from the
  // bottom. Scaling has to come before the flip.
  EXPECT_FLOAT_EQ(out.position.y, 1920 - 400);
  ASSERT_TRUE(SdlInputSource::translate(mouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 0, 0), kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::MouseUp);
  // SDL numbers left, middle and right 1, 2 and 3, while the raw input counts from 0, so right
  // arrives as 2.
  EXPECT_EQ(out.button, 2);
  EXPECT_FALSE(SdlInputSource::translate(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_X1, 1, 1), kDrawable, kHighDpi, out))
      << "buttons beyond the three are not ours";
}

TEST(SdlInputTranslation, SynthesisedPointerEventsAreIgnoredSoAFingerCountsOnce) {
  InputEvent out;
  EXPECT_FALSE(SdlInputSource::translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 5, 5), kDrawable, kHighDpi, out))
      << "a mouse press made from a touch";
  // Motion carries its `which` in another member of the event union than a button press does, so
  // it needs a check of its own.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(SdlInputSource::translate(motion, kDrawable, kHighDpi, out));
  EXPECT_FALSE(SdlInputSource::translate(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f), kDrawable, kHighDpi, out))
      << "a touch made from the mouse";
}

TEST(SdlInputTranslation, KeysWeUseAndQuit) {
  InputEvent out;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  ASSERT_TRUE(SdlInputSource::translate(key, kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(out.key, Key::A);
  key.key.repeat = 1;
  EXPECT_FALSE(SdlInputSource::translate(key, kDrawable, kHighDpi, out)) << "auto-repeat is not a new press";
  // Clearing the repeat makes sure F5 is refused for being a key with no use here, not for being a
  // repeat.
  key.key.repeat = 0;
  key.key.keysym.sym = SDLK_F5;
  EXPECT_FALSE(SdlInputSource::translate(key, kDrawable, kHighDpi, out));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(SdlInputSource::translate(quit, kDrawable, kHighDpi, out));
  EXPECT_EQ(out.kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace tg
