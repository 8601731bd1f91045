// The camera gestures and the height slider on the real tower scene.
#include "tower/height_controller.h"
#include "platform/core/game_object.h"
#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

using K = InputEvent::Kind;

// A point of the 1080 x 1920 screen off every control (lower left, over the ground).
constexpr Vec2 kOpenGround{300, 640};

// One slide from kOpenGround and its expected outcome. Screen y grows upwards, so a positive
// second figure is a slide up. That raises percentHeight, which moves the camera's target down the
// tower.
struct SlideCase {
  const char* name;
  Vec2 slidePixels;
  float orbit;          // the rig's currentOrbit while the finger rests
  float height;         // percentHeight afterwards (starting from 0.5)
  ControlStatus status;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside SlideCase; failures
// then print the case's name instead of its raw bytes.
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class Slides : public TowerPlay, public ::testing::WithParamInterface<SlideCase> {};

// The orbit is read while the finger still rests on the screen, since lifting it sets the orbit
// back to 0. The height is checked both before and after the lift because it has to persist.
TEST_P(Slides, OnAPhoneScreenTheSlideGivesItsFigures) {
  const SlideCase& c = GetParam();
  open(1080, 1920);
  startMatch();
  rig()->percentHeight = 0.5f;
  frames(1);
  const double t = now() + 0.01;
  // The slide's origin is where the finger is first seen moving, one pixel on.
  script_.at(t, fingerEvent(K::FingerDown, 1, kOpenGround));
  script_.at(t + 0.05, fingerEvent(K::FingerMove, 1, kOpenGround + Vec2{1, 1}));
  // The extra pixel matches the origin set by the move before, so the measured slide is exactly
  // slidePixels.
  script_.at(t + 0.1, fingerEvent(K::FingerMove, 1, kOpenGround + Vec2{1, 1} + c.slidePixels));
  seconds(0.2);
  EXPECT_FLOAT_EQ(rig()->currentOrbit(), c.orbit);
  EXPECT_NEAR(rig()->percentHeight, c.height, 1e-5);
  EXPECT_EQ(gc()->controlStatus, c.status);
  // The finger lifts one pixel away from its last place. If that counted as part of the slide, the
  // 0.7 case would shift by about 2 * 1 / 1920 = 0.001, far more than the tolerance allows.
  script_.at(now() + 0.01, fingerEvent(K::FingerUp, 1, kOpenGround + c.slidePixels));
  frames(3);
  EXPECT_EQ(rig()->currentOrbit(), 0.0f) << "lifting the finger stops the orbit";
  EXPECT_NEAR(rig()->percentHeight, c.height, 1e-5) << "and leaves the height where it was";
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Slides,
    ::testing::Values(SlideCase{"Sideways30PixelsDoesNothing", {30, 0}, 0, 0.5f, ControlStatus::Waiting},
                      SlideCase{"Sideways270PixelsOrbitsAtTen", {270, 0}, 10, 0.5f, ControlStatus::Horizontal},
                      SlideCase{"Sideways600PixelsOrbitsAtFull", {600, 0}, 20, 0.5f, ControlStatus::Horizontal},
                      SlideCase{"LeftwardsOrbitsTheOtherWay", {-270, 0}, -10, 0.5f, ControlStatus::Horizontal},
                      SlideCase{"UpATenthOfTheHeightRaisesByAFifth", {0, 192}, 0, 0.7f, ControlStatus::Vertical},
                      SlideCase{"FarUpStopsAtOne", {0, 1200}, 0, 1.0f, ControlStatus::Vertical},
                      SlideCase{"FarDownStopsAtZero", {0, -600}, 0, 0.0f, ControlStatus::Vertical}),
    [](const ::testing::TestParamInfo<SlideCase>& p) { return std::string(p.param.name); });

using Gestures = TowerPlay;

// The fingers start 200 pixels apart. Spreading them to 240 takes one step of 5 degrees, from 60
// to 55.
TEST_F(Gestures, APinchNarrowsTheViewAndStopsAtItsBound) {
  open();
  startMatch();
  camera()->setFieldOfView(60);
  const Vec2 a{300, 700}, b{500, 700};
  const double t = now() + 0.01;
  script_.at(t, fingerEvent(K::FingerDown, 1, a));
  script_.at(t, fingerEvent(K::FingerDown, 2, b));
  script_.at(t + 0.05, fingerEvent(K::FingerMove, 1, a - Vec2{20, 0}));
  script_.at(t + 0.05, fingerEvent(K::FingerMove, 2, b + Vec2{20, 0}));
  seconds(0.1);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 55);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Zooming);
  // Two more spreads, to 280 and then 320 pixels, would bring the view to 45 at 5 degrees each; it
  // stops at 50.
  script_.at(now() + 0.01, fingerEvent(K::FingerMove, 1, a - Vec2{40, 0}));
  script_.at(now() + 0.01, fingerEvent(K::FingerMove, 2, b + Vec2{40, 0}));
  script_.at(now() + 0.05, fingerEvent(K::FingerMove, 1, a - Vec2{60, 0}));
  script_.at(now() + 0.05, fingerEvent(K::FingerMove, 2, b + Vec2{60, 0}));
  seconds(0.1);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 50);
}

// One finger rests on the slider while the other moves. Two fingers still put the state at
// Zooming, so the state alone does not tell whether the view changes.
TEST_F(Gestures, APinchStartingOnAShieldLeavesTheView) {
  open();
  startMatch();
  camera()->setFieldOfView(60);
  const Vec2 shield = centreOf("Height slider");
  const Vec2 other{400, 700};
  const double t = now() + 0.01;
  script_.at(t, fingerEvent(K::FingerDown, 1, other));
  script_.at(t, fingerEvent(K::FingerDown, 2, shield));
  script_.at(t + 0.05, fingerEvent(K::FingerMove, 1, other - Vec2{40, 0}));
  seconds(0.1);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 60);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Zooming);
}

// The state and the orbit are set by hand with no finger down, as if a slide had been cut short; a
// single frame has to clear both.
TEST_F(Gestures, WithNoTouchTheStateIsWaitingAfterOneFrame) {
  open();
  startMatch();
  gc()->controlStatus = ControlStatus::Vertical;
  rig()->SetOrbitSpeed(50);
  frames(1);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
  EXPECT_EQ(rig()->currentOrbit(), 0.0f) << "no orbit carries on without a finger";
}

// The knob shows the camera's height however it was set.
TEST_F(Gestures, TheSlidersKnobFollowsAVerticalSlideOnTheScreen) {
  open();
  startMatch();
  GameObject* slider = scene().findByName("Height slider");
  const ScreenRect track = slider->get<RectTransform>()->screenRect(scene().screenSize());
  const RectTransform* knob = slider->findChild("Cue")->get<RectTransform>();
  auto knobFraction = [&] {
    const ScreenRect k = knob->screenRect(scene().screenSize());
    // The gap above the knob divided by its free travel, which is the track's height less the
    // knob's own. With a track of 400 and a knob of 40, a gap of 180 gives 180 / 360 = 0.5.
    // Dividing by the full track would keep the result below 1 at the bottom.
    return (track.max.y - k.max.y) / ((track.max.y - track.min.y) - (k.max.y - k.min.y));  // 0 top, 1 bottom
  };
  // Set directly on the rig with no finger involved, so the knob has to read its place from the
  // rig.
  rig()->percentHeight = 0.5f;
  frames(2);
  EXPECT_NEAR(knobFraction(), 0.5f, 0.01f);
  const double t = now() + 0.01;
  script_.at(t, fingerEvent(K::FingerDown, 1, kOpenGround));
  script_.at(t + 0.05, fingerEvent(K::FingerMove, 1, kOpenGround + Vec2{1, 1}));
  // The slide is measured from {1, 1}, so 193 is a rise of 192 pixels, a tenth of the 1920 pixel
  // height: 0.5 becomes 0.7.
  script_.at(t + 0.1, fingerEvent(K::FingerMove, 1, kOpenGround + Vec2{1, 193}));
  seconds(0.2);
  ASSERT_NEAR(rig()->percentHeight, 0.7f, 1e-3);
  EXPECT_NEAR(knobFraction(), 0.7f, 0.01f) << "the knob moved with the slide";
  // This point, 640 + 1500 = 2140, lies above the screen's top edge; the height and the knob must
  // both stop at their ends.
  script_.at(now() + 0.01, fingerEvent(K::FingerMove, 1, kOpenGround + Vec2{1, 1500}));
  seconds(0.1);
  EXPECT_NEAR(knobFraction(), 1.0f, 0.01f) << "and reaches the bottom end";
  script_.at(now() + 0.01, fingerEvent(K::FingerUp, 1, kOpenGround));
  frames(3);
}

TEST_F(Gestures, NothingMovesTheCameraOnTheSetupScreen) {
  open();
  script_.swipe(now() + 0.01, kOpenGround, kOpenGround + Vec2{500, 0}, 0.3, 6, 1);
  seconds(0.6);
  EXPECT_EQ(rig()->currentOrbit(), 0.0f);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
}

// The slider's ends reach the tower's top and bottom at any window size, and a press on it
// is never also a camera gesture.
struct WindowSize {
  int width;
  int height;
};
void PrintTo(const WindowSize& w, std::ostream* os) { *os << w.width << "x" << w.height; }

class SliderSizes : public TowerPlay, public ::testing::WithParamInterface<WindowSize> {};

// The slider counts from the top: its upper end is percentHeight 0 and its lower end 1. One finger
// is held through the whole test and never lifted, so the press, the drag past the end and the
// letting go are all parts of one hold.
TEST_P(SliderSizes, TheEndsGiveTopAndBottomAndTheCameraStaysOut) {
  open(GetParam().width, GetParam().height);
  startMatch();
  GameObject* slider = scene().findByName("Height slider");
  const ScreenRect r = slider->get<RectTransform>()->screenRect(scene().screenSize());
  const float x = (r.min.x + r.max.x) * 0.5f;
  const double t = now() + 0.01;
  const RectTransform* knob = slider->findChild("Cue")->get<RectTransform>();
  // One pixel inside the track's top edge, so the press lands on the slider; the tolerance of 0.01
  // covers that pixel.
  script_.at(t, fingerEvent(K::FingerDown, 1, {x, r.max.y - 1}));
  seconds(0.1);
  EXPECT_NEAR(rig()->percentHeight, 0.0f, 0.01f) << "top end: level with the top block";
  EXPECT_NEAR(knob->screenRect(scene().screenSize()).max.y, r.max.y, 2) << "the knob at the track's top";
  // The finger leaves the track to the left and below its end. The slider keeps hold of it and
  // stops at 1.
  script_.at(now() + 0.01, fingerEvent(K::FingerMove, 1, {x - 60, r.min.y - 40}));
  seconds(0.1);
  EXPECT_NEAR(rig()->percentHeight, 1.0f, 0.01f) << "bottom end: level with the lowest block";
  EXPECT_NEAR(knob->screenRect(scene().screenSize()).min.y, r.min.y, 2)
      << "past the end, the knob at the track's bottom";
  // The drag went both sideways and down, yet no camera gesture began: a finger that starts on the
  // slider belongs to the slider alone.
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
  EXPECT_EQ(rig()->currentOrbit(), 0.0f);
  // Opening the options screen lets go of the slider.
  ui()->ShowPanelOptions();
  frames(1);
  // No FingerUp was sent, so it is the options screen that ended the hold.
  EXPECT_FALSE(slider->get<heightController>()->held());
}

// Two upright windows of the same shape at full and half size, and one wide window, so that
// neither a fixed pixel size nor an upright layout can be taken for granted.
INSTANTIATE_TEST_SUITE_P(Windows, SliderSizes,
                         ::testing::Values(WindowSize{1080, 1920}, WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& p) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, hence a plain x between the numbers.
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace tg

namespace tg {
namespace {

// Wheel, keys and on-screen control share a step of 5 degrees, and closer means a smaller angle:
// the wheel takes 60 to 55, two presses of Minus give 65, Plus gives 60 and the control 55.
TEST_F(Gestures, OnADesktopTheWheelAndThePlusAndMinusKeysStepTheZoom) {
  open();
  startMatch();
  camera()->setFieldOfView(60);
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::MouseWheel;
  // For a wheel event, position carries the notches turned, not a place on the screen.
  wheel.position = {0, 1};  // one notch away from the player: closer
  script_.at(now() + 0.01, wheel);
  // The event is stamped a little ahead of the clock, so frames have to run before its effect can
  // be read.
  frames(3);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 55);
  pressKey(Key::Minus);
  pressKey(Key::Minus);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 65);
  pressKey(Key::Plus);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 60);
  tap("Zoom in");
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 55) << "the on-screen control does the same";
  tap("Options");
  pressKey(Key::Plus);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 55) << "not while paused";
}

}  // namespace
}  // namespace tg
