// Pointer dispatch on interface elements, run through the frame loop with scripted
// touches: button clicks, toggles, touch areas, the press that shields the 3-D objects,
// and controls that change or go away while pressed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/input.h"
#include "platform/ui/effective_color.h"
#include "tests/platform/ui/ui_scene_fixture.h"

namespace tg::testing {
namespace {

// Scripts touches on a timeline, runs the frame loop past them and checks which controls reacted.
// TouchProbe writes the press and release messages of its element to a log owned by the test,
// while ColliderProbe reads the routing flag that tells the 3-D side whether the interface owns
// the press. The frame loop exists only after start(), so that call must come before runSeconds().
// Later strokes are queued relative to now(), and tests that interfere with a held press stop the
// clock between its down and its up.
struct TouchProbe : BehaviourOf<TouchProbe> {
  std::vector<std::string>* log = nullptr;
  void onTouchDown() override { log->push_back(gameObject().name() + " down"); }
  void onTouchUp() override { log->push_back(gameObject().name() + " up"); }
};

// Stands in for the collider pointer system: what it sees of the primary touch.
struct ColliderProbe : SceneSystem {
  explicit ColliderProbe(Scene& s) : scene(s) {}
  Scene& scene;
  // The probe has to run after the interface system, which must already have set the routing flag
  // in the frame where the touch begins.
  int pointerOrder() const override { return 10; }
  std::vector<std::string> seen;
  void pointerEvents(const Input& input) override {
    const Touch* t = input.primaryTouch();
    // Only the two ends of a touch are logged; a held finger would otherwise add an entry in frame
    // after frame.
    if (!t || (t->phase != TouchPhase::Began && t->phase != TouchPhase::Ended)) return;
    seen.push_back(std::string(t->phase == TouchPhase::Began ? "began" : "ended") +
                   (scene.pointerRouting().pressOnUserInterface ? " on ui" : " free"));
  }
};

// kOn is the centre of the 300 x 200 buttons below, which cover y 860 to 1060; kOff at y = 200 is
// well clear of them.
constexpr Vec2 kOn{540, 960};
constexpr Vec2 kOff{540, 200};

// One scripted press with the number of clicks it should cause. The finger id also picks the
// device: kMouseFingerId sends mouse events, other ids send finger events.
struct Stroke {
  const char* name;
  std::vector<Vec2> path;  // down at the first point, moves, up at the last
  int64_t finger;
  bool interactable;
  int clicks;
};
void PrintTo(const Stroke& s, std::ostream* os) { *os << s.name; }

class ButtonClick : public UiSceneFixture, public ::testing::WithParamInterface<Stroke> {};

TEST_P(ButtonClick, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  const Stroke s = GetParam();
  Button& b = button("ok", kOn, {300, 200});
  int clicks = 0;
  b.onClick = [&] { ++clicks; };
  b.setInteractable(s.interactable);
  start();
  double t = 0.1;
  using K = InputEvent::Kind;
  const bool mouse = s.finger == Input::kMouseFingerId;
  // Points are 0.05 s apart, three frames, so no two events share a frame. A two-point path goes
  // down at 0.1 s and up at 0.15 s.
  for (size_t i = 0; i < s.path.size(); ++i, t += 0.05) {
    InputEvent e;
    e.id = s.finger;
    e.position = s.path[i];
    const bool first = i == 0, last = i + 1 == s.path.size();
    // The first point is tested before the last, so a path needs at least two points to include a
    // release.
    e.kind = first ? (mouse ? K::MouseDown : K::FingerDown)
                   : last ? (mouse ? K::MouseUp : K::FingerUp) : (mouse ? K::MouseMove : K::FingerMove);
    script.at(t, e);
  }
  runSeconds(t + 0.1);
  EXPECT_EQ(clicks, s.clicks);
}

// Leaving the button does not cancel the press: what counts is where it began and where it ended,
// so the stroke that wanders off and returns still clicks.
INSTANTIATE_TEST_SUITE_P(
    Strokes, ButtonClick,
    ::testing::Values(Stroke{"Tap", {kOn, kOn}, 1, true, 1},
                      Stroke{"MouseClick", {kOn, kOn}, Input::kMouseFingerId, true, 1},
                      Stroke{"ReleasedOffTheButton", {kOn, kOff, kOff}, 1, true, 0},
                      Stroke{"PressedOffReleasedOn", {kOff, kOn, kOn}, 1, true, 0},
                      Stroke{"DraggedOffAndBack", {kOn, kOff, kOn}, 1, true, 1},
                      Stroke{"NotInteractable", {kOn, kOn}, 1, false, 0},
                      Stroke{"NotInteractableMouse", {kOn, kOn}, Input::kMouseFingerId, false, 0}),
    [](const ::testing::TestParamInfo<Stroke>& i) { return std::string(i.param.name); });

using Pointer = UiSceneFixture;

TEST_F(Pointer, AButtonEnabledOnlyWhileHeldDoesNotClick) {
  Button& b = button("double", kOn, {300, 200});
  int clicks = 0;
  b.onClick = [&] { ++clicks; };
  b.setInteractable(false);
  start();
  // The finger is down from 0.1 s to 0.4 s and the button is enabled at 0.2 s. It is interactable
  // at the release, yet there is no click, because it was not so at the press. The second tap
  // shows that it works from then on.
  script.tap(0.1, kOn, 1, 0.3);
  runSeconds(0.2);
  b.setInteractable(true);
  runSeconds(0.4);
  EXPECT_EQ(clicks, 0);
  script.tap(now() + 0.1, kOn);
  runSeconds(0.3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ToggleFlipsOnEachClickAndReportsTheNewState) {
  GameObject& o = box("sfx", kOn, {200, 200});
  Toggle& toggle = o.add<Toggle>();
  std::vector<bool> changes;
  toggle.onValueChanged = [&](bool on) { changes.push_back(on); };
  start();
  script.tap(0.1, kOn).tap(0.3, kOn).tap(0.5, kOff);
  runSeconds(0.7);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle.isOn());

  toggle.interactable = false;
  script.tap(now() + 0.1, kOn);
  runSeconds(0.3);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(changes.size(), 2u);

  toggle.setIsOn(true, false);  // set by code without notice, as a screen restoring its state
  toggle.setIsOn(true);         // no change, no notice
  EXPECT_EQ(changes.size(), 2u);
  toggle.setIsOn(false);
  // The last entry is false only because the silent setIsOn(true, false) did change the state;
  // otherwise setIsOn(false) would have been no change and gone unreported.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
}

TEST_F(Pointer, AToggleShowsItsCheckMarkExactlyWhileOn) {
  GameObject& o = box("playAlone", kOn, {200, 200});
  GameObject& mark = box("check", {100, 100}, {80, 80}, &o);
  mark.add<Image>();
  Toggle& toggle = o.add<Toggle>();
  toggle.checkmark = &mark;
  start();
  EXPECT_FALSE(mark.activeSelf()) << "off at the start";
  script.tap(0.1, {540, 960});  // on the check mark: the toggle beneath reacts
  runSeconds(0.3);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.activeSelf());
  // Leaving out the notice must not leave out the picture: the check mark follows the state either
  // way.
  toggle.setIsOn(false, false);
  EXPECT_FALSE(mark.activeSelf());
}

TEST_F(Pointer, TouchAreaGetsItsReleaseWhereverThePointerIs) {
  std::vector<std::string> log;
  GameObject& slider = box("slider", {100, 960}, {150, 1000});
  slider.add<TouchArea>();
  slider.add<TouchProbe>().log = &log;
  // A hit-taking picture inside the slider passes its presses on to the slider.
  GameObject& cue = box("cue", {75, 500}, {150, 150}, &slider);
  cue.add<Image>().setTakesHits(true);
  cue.add<TouchProbe>().log = &log;
  start();

  // The press lands on the cue, yet only the slider's probe logs it. The finger lifts at 0.4 s, so
  // the first check, at 0.3 s, sees it still held and the second, at 0.6 s, sees it released.
  script.swipe(0.1, {100, 960}, {900, 100}, 0.3);  // from the cue to far outside
  runSeconds(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"slider down"}));
  EXPECT_EQ(ui().pressedControl(), &slider);
  runSeconds(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"slider down", "slider up"}));
  EXPECT_EQ(ui().pressedControl(), nullptr);

  script.tap(now() + 0.1, {900, 100});  // outside: nothing
  runSeconds(0.3);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Pointer, APressOnAnElementShieldsTheObjectsBelowButKeepsTheRawTouch) {
  fullScreenPanel("game panel");  // takes no hits: must not shield anything
  Button& b = button("pause", kOn, {300, 200});
  GameObject& picture = box("picture", {540, 1700}, {300, 200});
  picture.add<Image>().setTakesHits(true);  // no control: absorbs the press, does nothing
  auto& colliders = scene.system<ColliderProbe>();
  start();

  script.tap(0.1, kOn, 1, 0.2);
  bool rawTouchSeen = false;
  // Steps one frame at a time because the raw touch exists only while the finger is down. The 24
  // frames last 0.4 s and so cover the whole tap, from 0.1 s to 0.3 s.
  for (int i = 0; i < 24; ++i) {
    loop->runFrame();
    if (scene.input().touchById(1)) rawTouchSeen = true;
  }
  EXPECT_TRUE(rawTouchSeen);
  script.tap(now() + 0.1, kOff).tap(now() + 0.3, {540, 1700});
  runSeconds(0.6);
  // The flag must still be set when the release is seen, or the objects below would take the end
  // of a press they never got. It is cleared only afterwards, as the next check shows.
  EXPECT_EQ(colliders.seen, (std::vector<std::string>{"began on ui", "ended on ui", "began free", "ended free",
                                                      "began on ui", "ended on ui"}));
  EXPECT_FALSE(scene.pointerRouting().pressOnUserInterface);
  EXPECT_NE(b.interactable(), false);
}

TEST_F(Pointer, OnlyThePrimaryPointerPresses) {
  Button& b = button("ok", kOn, {300, 200});
  int clicks = 0;
  b.onClick = [&] { ++clicks; };
  start();
  // Finger 1 stays down on empty screen from 0.1 s to 0.5 s, and finger 2 taps the button in
  // between.
  InputEvent down{InputEvent::Kind::FingerDown, 1, kOff};
  InputEvent up{InputEvent::Kind::FingerUp, 1, kOff};
  script.at(0.1, down).tap(0.2, kOn, 2).at(0.5, up);
  runSeconds(0.7);
  EXPECT_EQ(clicks, 0) << "a second finger on a button while the first is down elsewhere";
}

TEST_F(Pointer, ControlsThatChangeOrGoWhilePressedAreHandledSafely) {
  std::vector<std::string> log;
  Button& selfDestroying = button("once", {300, 960}, {200, 200});
  // The handler destroys its own button and empties the std::function it was called through, so
  // the click dispatch has to survive losing both during the call.
  selfDestroying.onClick = [&] {
    log.push_back("once clicked");
    scene.destroy(&selfDestroying.gameObject());
    selfDestroying.onClick = nullptr;  // a handler may clear itself while it runs
  };
  Button& doomed = button("doomed", {800, 960}, {200, 200});
  doomed.onClick = [&] { log.push_back("doomed clicked"); };
  doomed.gameObject().add<TouchProbe>().log = &log;
  start();

  script.tap(0.1, {300, 960});
  runSeconds(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"once clicked"}));
  EXPECT_EQ(scene.findByName("once"), nullptr);

  script.tap(now() + 0.1, {800, 960}, 1, 0.3);
  runSeconds(0.2);
  // Destroyed at 0.5 s, between the press at 0.4 s and the release due at 0.7 s. The element gets
  // neither a release message nor a click, but the routing flag must still be cleared or later
  // presses would stay shielded.
  scene.destroy(&doomed.gameObject());
  runSeconds(0.4);
  EXPECT_EQ(log, (std::vector<std::string>{"once clicked", "doomed down"}));
  EXPECT_FALSE(scene.pointerRouting().pressOnUserInterface) << "the press still ended";
}

TEST_F(Pointer, AHiddenControlGetsNoClickAndAnOverlayTakingInputEndsThePress) {
  std::vector<std::string> log;
  Button& b = button("start", kOn, {300, 200});
  b.onClick = [&] { log.push_back("click"); };
  b.gameObject().add<TouchProbe>().log = &log;
  start();

  script.tap(0.1, kOn, 1, 0.3);
  runSeconds(0.2);
  b.gameObject().setActive(false);
  runSeconds(0.4);
  b.gameObject().setActive(true);
  // Hiding the pressed control drops both the release message and the click.
  EXPECT_EQ(log, (std::vector<std::string>{"start down"}));

  script.tap(now() + 0.1, kOn, 1, 0.3);
  runSeconds(0.2);
  setOverlayCapturesInput(true);  // a full-screen ad opens mid-press
  runSeconds(0.4);
  setOverlayCapturesInput(false);
  // Unlike hiding, the overlay leaves the control active, so it does get its release message, but
  // still no click.
  EXPECT_EQ(log, (std::vector<std::string>{"start down", "start down", "start up"}));
  EXPECT_EQ(ui().pressedControl(), nullptr);
}

TEST_F(Pointer, ControlsThatDoNotAcceptInputLookDimmed) {
  Button& b = button("start", kOn, {300, 200});
  b.gameObject().get<Image>()->setColor({1, 0.5f, 0, 1});
  GameObject& sw = box("switch", kOff, {100, 100});
  sw.add<Image>();
  Toggle& t = sw.add<Toggle>();
  GameObject& text = box("text", kOff, {100, 100});
  text.add<Label>().setColor({0, 0, 1, 0.5f});
  start();

  EXPECT_EQ(effectiveColor(b.gameObject()), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(effectiveColor(text), (Color{0, 0, 1, 0.5f}));
  b.setInteractable(false);
  t.interactable = false;
  const Color dim = effectiveColor(b.gameObject());
  EXPECT_EQ(dim, disabledColor(Color{1, 0.5f, 0, 1}));
  // Greyed: the channels move together, and the whole is fainter and darker.
  EXPECT_LT(dim.r - dim.b, 0.5f);
  // Blue starts at 0 and red at 1. Blue rises while the gap between them shrinks to less than
  // half, which plain darkening or fading could not do.
  EXPECT_GT(dim.b, 0.1f);
  EXPECT_LT(dim.a, 0.7f);
  EXPECT_LT(dim.r, 1.0f);
  EXPECT_LT(effectiveColor(sw).a, 1.0f);
}

}  // namespace
}  // namespace tg::testing
