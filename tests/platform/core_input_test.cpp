// The frame's input state built from raw events.
#include <gtest/gtest.h>

#include "platform/core/input.h"

namespace tg {
namespace {

// Raw events go into Input one batch per beginFrame call, and the tests read back the touches,
// mouse buttons, keys and axes that result. Each call stands for one frame, so an empty batch
// matters: it ages the state, turning a pressed key into a merely held one and removing a finger
// that has ended. The two helpers fill in just the event fields a case needs. Within a test the
// calls build on each other, so their order cannot be changed freely.
InputEvent ev(InputEvent::Kind k, Vec2 p = {0, 0}, int64_t id = 1, int button = 0) {
  InputEvent e;
  e.kind = k;
  e.position = p;
  e.id = id;
  e.button = button;
  return e;
}
// Position, id and button keep the defaults of InputEvent.
InputEvent keyEv(InputEvent::Kind k, Key key) {
  InputEvent e;
  e.kind = k;
  e.key = key;
  return e;
}

using K = InputEvent::Kind;

TEST(Input, LeftMouseButtonActsAsOneFinger) {
  Input in;
  in.beginFrame({ev(K::MouseDown, {100, 200})});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.primaryTouch()->id, Input::kMouseFingerId);
  EXPECT_EQ(in.primaryTouch()->phase, TouchPhase::Began);
  EXPECT_TRUE(in.mouse().pressed[0]);
  in.beginFrame({ev(K::MouseMove, {110, 230})});
  EXPECT_EQ(in.primaryTouch()->phase, TouchPhase::Moved);
  // The delta is the movement since the previous position: 110 - 100 = 10 and 230 - 200 = 30.
  EXPECT_EQ(in.primaryTouch()->delta, Vec2(10, 30));
  in.beginFrame({ev(K::MouseUp, {110, 230})});
  EXPECT_EQ(in.primaryTouch()->phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports it and is gone at the next beginFrame.
  in.beginFrame({});
  EXPECT_EQ(in.touchCount(), 0);
  // The right button and plain mouse moves are no finger.
  in.beginFrame({ev(K::MouseMove, {5, 5}), ev(K::MouseDown, {5, 5}, 0, 2)});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.mouse().held[2]);
}

// A touch shows one phase per frame, so the release is held over to the next frame, even an empty
// one. Its position (3, 1) is kept too.
TEST(Input, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  Input in;
  in.beginFrame({ev(K::FingerDown, {1, 1}, 4), ev(K::FingerUp, {3, 1}, 4)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.beginFrame({});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in.touches()[0].position, Vec2(3, 1));
}

TEST(Input, TwoFingersKeepTheirOrderAndTheFirstActs) {
  Input in;
  in.beginFrame({ev(K::FingerDown, {1, 1}, 10), ev(K::FingerDown, {9, 9}, 11)});
  EXPECT_EQ(in.primaryTouch()->id, 10);
  // The lifted finger is still listed in this frame, so the second one becomes primary a frame
  // later.
  in.beginFrame({ev(K::FingerUp, {1, 1}, 10)});
  EXPECT_EQ(in.touchById(10)->phase, TouchPhase::Ended);
  EXPECT_EQ(in.touchById(11)->phase, TouchPhase::Stationary);
  in.beginFrame({});
  EXPECT_EQ(in.primaryTouch()->id, 11);
  // Unknown fingers and stray buttons are ignored without harm.
  in.beginFrame({ev(K::FingerMove, {0, 0}, 99), ev(K::FingerUp, {0, 0}, 98), ev(K::MouseDown, {0, 0}, 0, 7)});
  EXPECT_EQ(in.touchCount(), 1);
}

// Arrows and letters feed the same axes, and opposite keys add up to zero: Left gives -1, D gives
// +1.
TEST(Input, AxesFromArrowsAndWasd) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  } cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::D}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::Down, Key::Right}, 1, -1},
  };
  for (const Case& c : cases) {
    // A fresh Input for each case keeps held keys from leaking into the next one.
    Input in;
    std::vector<InputEvent> events;
    for (Key k : c.held) events.push_back(keyEv(K::KeyDown, k));
    in.beginFrame(events);
    EXPECT_EQ(in.axis("Horizontal"), c.horizontal);
    EXPECT_EQ(in.axis("Vertical"), c.vertical);
    EXPECT_EQ(in.axis("Mouse X"), 0);
  }
  Input in;
  in.beginFrame({keyEv(K::KeyDown, Key::Up)});
  EXPECT_TRUE(in.keyPressed(Key::Up));
  // Being pressed lasts one frame, while being held lasts until the KeyUp arrives.
  in.beginFrame({});
  EXPECT_FALSE(in.keyPressed(Key::Up));
  EXPECT_TRUE(in.keyHeld(Key::Up));
  in.beginFrame({keyEv(K::KeyUp, Key::Up)});
  EXPECT_EQ(in.axis("Vertical"), 0);
  // A tap that goes down and up between two frames moves the axis for one frame.
  in.beginFrame({keyEv(K::KeyDown, Key::Left), keyEv(K::KeyUp, Key::Left)});
  EXPECT_EQ(in.axis("Horizontal"), -1);
  in.beginFrame({});
  EXPECT_EQ(in.axis("Horizontal"), 0);
}

}  // namespace
}  // namespace tg
