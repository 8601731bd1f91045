// How a control's state shows, through the real frame loop with scripted input: a held
// button (and its caption) is darker and smaller and its press and release draw a frame; a
// button that does not accept input shows no press, plays its denied handler and stays
// greyed with its caption; the mouse lights up the control under it without redrawing a
// still screen every frame. And text never shrinks below its readable minimum.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/audio/audio_log.h"
#include "platform/core/input.h"
#include "platform/ui/control_look.h"
#include "platform/ui/effective_color.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "tests/platform/ui/ui_scene_fixture.h"

namespace tg::testing {
namespace {

// Drives buttons with timed finger and mouse events and checks what a viewer would see. A test
// queues its events by time, runs the frame loop for part of that span, and reads the control's
// look and the scene's change stamp in between; a stamp that moved means that something new was
// drawn. The later tests leave the frame loop aside and check default corner rounding and the
// smallest pixel size of a label on several screens.
constexpr Vec2 kOn{540, 960};
// Well outside the test buttons, which are 200 high about y 960 and so reach from 860 to 1060.
constexpr Vec2 kOff{540, 200};

class ControlLookFixture : public UiSceneFixture {
 protected:
  // The caption is a child object of the button, which is what lets the tests check that it
  // follows the button's look. captionObject refers to the caption of the latest call.
  Button& captioned(const std::string& name) {
    Button& b = button(name, kOn, {300, 200});
    GameObject& caption = scene.create(name + " caption", &b.gameObject());
    caption.add<RectTransform>().stretch(8);
    caption.add<Label>().setText(name);
    captionObject = &caption;
    return b;
  }
  // Queues the event for time t; it takes effect once a run reaches that time. The default id is
  // an ordinary finger, so mouse events have to pass Input::kMouseFingerId.
  void event(double t, InputEvent::Kind kind, Vec2 at, int64_t id = 1) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    script.at(t, e);
  }
  // Works out the control states anew on each call, so the result holds for the moment of asking
  // and should not be kept across a run.
  ControlLook lookOf(const GameObject& o) { return controlLook(o, controlStates(ui(), scene.screenSize())); }
  GameObject* captionObject = nullptr;
};

TEST_F(ControlLookFixture, AHeldButtonAndItsCaptionAreDarkerAndSmallerUntilReleased) {
  Button& b = captioned("ok");
  int clicks = 0;
  b.onClick = [&] { ++clicks; };
  start();
  event(0.1, InputEvent::Kind::FingerDown, kOn);
  event(0.5, InputEvent::Kind::FingerUp, kOn);
  // The runs add up to 0.05, 0.2, 0.4 and 0.6 seconds, so the checks fall before the press at 0.1,
  // twice while it is held, and after the release at 0.5.
  runSeconds(0.05);
  EXPECT_FALSE(lookOf(b.gameObject()).pressed);
  const uint64_t before = scene.changeStamp();
  runSeconds(0.15);
  EXPECT_NE(scene.changeStamp(), before) << "the press is drawn";
  for (const GameObject* o : {static_cast<const GameObject*>(&b.gameObject()), static_cast<const GameObject*>(captionObject)}) {
    const ControlLook look = lookOf(*o);
    EXPECT_TRUE(look.pressed) << o->name();
    EXPECT_LT(look.scale, 1.0f);
    EXPECT_LT(look.brightness, 1.0f);
    // The caption has to report the button's centre as well, or the two would drift apart while
    // shrinking.
    EXPECT_EQ(look.centre, (Vec2{540, 960})) << "shrinks about the button's own centre";
  }
  const uint64_t held = scene.changeStamp();
  runSeconds(0.2);
  EXPECT_EQ(scene.changeStamp(), held) << "holding still draws nothing new";
  runSeconds(0.2);
  EXPECT_NE(scene.changeStamp(), held) << "the release is drawn";
  EXPECT_FALSE(lookOf(b.gameObject()).pressed);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlLookFixture, APressOnADisabledButtonShowsNoPressAndIsDenied) {
  Button& b = captioned("locked");
  int clicks = 0, denied = 0;
  b.onClick = [&] { ++clicks; };
  b.onDeniedPress = [&] { ++denied; };
  b.setInteractable(false);
  start();
  event(0.1, InputEvent::Kind::FingerDown, kOn);
  event(0.4, InputEvent::Kind::FingerUp, kOn);
  // Stops at 0.25, before the release at 0.4, so the denied count of 1 has to come from the press
  // itself.
  runSeconds(0.25);
  EXPECT_FALSE(lookOf(b.gameObject()).pressed);
  EXPECT_EQ(denied, 1);
  runSeconds(0.3);
  EXPECT_EQ(denied, 1) << "once a press";
  EXPECT_EQ(clicks, 0);
  // The caption is greyed with its button.
  captionObject->get<Label>()->setColor(Color{1, 1, 1, 1});
  // The grey is derived when asked for: the label's own colour stays white, which is why enabling
  // the button again brings it back below.
  EXPECT_EQ(effectiveColor(*captionObject), disabledColor(Color{1, 1, 1, 1}));
  b.setInteractable(true);
  EXPECT_EQ(effectiveColor(*captionObject), (Color{1, 1, 1, 1}));
}

TEST_F(ControlLookFixture, TheMouseLightsUpTheButtonUnderItAndAStillMouseDrawsNothing) {
  Button& b = captioned("ok");
  start();
  event(0.1, InputEvent::Kind::MouseMove, kOn, Input::kMouseFingerId);
  event(0.6, InputEvent::Kind::MouseMove, kOff, Input::kMouseFingerId);
  // The pointer arrives at 0.1 and leaves at 0.6. The runs end at 0.2, 0.5 and 0.7, so the stamp
  // is compared over a stretch in which the mouse rests on the button.
  runSeconds(0.2);
  EXPECT_EQ(ui().hoveredControl(), &b.gameObject());
  EXPECT_GT(lookOf(b.gameObject()).brightness, 1.0f);
  const uint64_t still = scene.changeStamp();
  runSeconds(0.3);
  EXPECT_EQ(scene.changeStamp(), still);
  runSeconds(0.2);
  EXPECT_EQ(ui().hoveredControl(), nullptr);
  EXPECT_EQ(lookOf(b.gameObject()).brightness, 1.0f);
  // A disabled button does not light up.
  b.setInteractable(false);
  // Timed from now, because the script's earlier times have already gone by.
  event(now() + 0.05, InputEvent::Kind::MouseMove, kOn, Input::kMouseFingerId);
  runSeconds(0.2);
  EXPECT_EQ(ui().hoveredControl(), nullptr);
}

TEST_F(ControlLookFixture, TheSharedButtonLookPlaysDeniedWhenALockedButtonIsPressed) {
  GameObject& row = box("row", kOn, {1000, 300});
  // Offset {0, 0} within a row placed at kOn puts the button under a press at kOn.
  GameObject& locked = makeButton(scene, row, "Locked", {0, 0}, {300, 200}, Color{0.3f, 0.6f, 0.3f, 1});
  locked.get<Button>()->setInteractable(false);
  giveDeniedSound(locked);
  const Image* image = locked.get<Image>();
  EXPECT_GT(image->cornerRadius(), 0) << "the shared look is rounded";
  EXPECT_GT(image->shadowDepth(), 0);
  start();
  // The log is one shared instance that may already hold sounds from other tests, so the check is
  // for one more than before.
  const size_t before = AudioLog::instance().count("denied");
  event(0.1, InputEvent::Kind::FingerDown, kOn);
  event(0.2, InputEvent::Kind::FingerUp, kOn);
  runSeconds(0.3);
  EXPECT_EQ(AudioLog::instance().count("denied"), before + 1);
}

TEST_F(ControlLookFixture, ControlsAreRoundedUnlessTheySaySoAndPlainImagesAreSquare) {
  Button& b = button("ok", kOn, {300, 200});
  GameObject& panel = box("panel", kOff, {300, 200});
  panel.add<Image>();
  EXPECT_EQ(cornerRadiusOf(b.gameObject()), kControlCornerRadius);
  EXPECT_EQ(cornerRadiusOf(panel), 0);
  // A radius set to 0 must be told apart from one never set, since the untouched button falls back
  // to kControlCornerRadius.
  b.gameObject().get<Image>()->setCornerRadius(0);
  EXPECT_EQ(cornerRadiusOf(b.gameObject()), 0) << "an explicit square button stays square";
  panel.get<Image>()->setCornerRadius(30);
  EXPECT_EQ(cornerRadiusOf(panel), 30);
}

// The name becomes part of the test's name, where GoogleTest wants letters, digits and
// underscores.
struct ScreenCase {
  const char* name;
  Vec2 screen;
  float fontSize;     // reference pixels
  int expectPixels;   // at least
};
// GoogleTest finds this by its signature and prints the case's name in place of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class MinimumTextSize : public ::testing::TestWithParam<ScreenCase> {};

// At 720x1280 the scale is 2/3, so a font size of 20 would give 13.3 pixels, yet the case expects
// at least 14. At 1080x1920 the scale is 1 and 20 has to become at least 21.
TEST_P(MinimumTextSize, SmallTextIsRaisedToTheScreensMinimum) {
  const ScreenCase c = GetParam();
  Scene scene{SceneSettings{"text", int(c.screen.x), int(c.screen.y)}};
  GameObject& o = scene.create("label");
  o.add<RectTransform>().stretch();
  Label& l = o.add<Label>();
  l.setFontSize(c.fontSize);
  const int px = labelPixelSize(l, c.screen);
  EXPECT_GE(px, c.expectPixels);
  // The pixel size is a whole number while the minimum may have a fraction, so rounding may put it
  // up to half a pixel below.
  EXPECT_GE(float(px) + 0.5f, minimumTextPixels(c.screen));
  // Large text keeps its own size.
  l.setFontSize(200);
  // Above the minimum the size is the plain scaled one: 200 becomes 133 at 720x1280.
  EXPECT_EQ(labelPixelSize(l, c.screen), int(std::lround(200 * RectTransform::scaleFactor(c.screen))));
}

INSTANTIATE_TEST_SUITE_P(Screens, MinimumTextSize,
                         ::testing::Values(ScreenCase{"SmallPhone320x480", {320, 480}, 24, 13},
                                           ScreenCase{"Portrait720x1280", {720, 1280}, 20, 14},
                                           ScreenCase{"Landscape1280x720", {1280, 720}, 30, 14},
                                           ScreenCase{"Reference1080x1920", {1080, 1920}, 20, 21}),
                         [](const ::testing::TestParamInfo<ScreenCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tg::testing
