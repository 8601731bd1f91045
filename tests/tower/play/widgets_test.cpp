// The shared interface widgets: controls bound to a behaviour keep calling their own copy.
#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/core/scripted_input.h"
#include "tests/support/test_platform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_widgets.h"

namespace tg {
namespace {

// Stands on the template panel and is duplicated with it, so separate tallies show which of the
// two a control reached.
class Counter : public BehaviourOf<Counter> {
 public:
  int clicks = 0;
  bool lastToggle = false;
};

Vec2 centre(Scene& scene, GameObject& o) {
  const ScreenRect r = o.get<RectTransform>()->screenRect(scene.screenSize());
  return (r.min + r.max) * 0.5f;
}

TEST(Widgets, AButtonInACopiedPanelCallsTheCopy) {
  ScopedTestPlatform platform;
  Scene scene;
  GameObject& panel = scene.createTemplate("Panel");
  panel.add<RectTransform>().stretch();
  panel.add<Counter>();
  GameObject& button = makeButtonAt(scene, panel, "Count", {0.5f, 0.5f}, {0, 0}, {300, 200}, Color{1, 1, 1, 1});
  bindClick<Counter>(button, panel, [](Counter& c) { ++c.clicks; });
  // Centred 400 units from the button, while their half heights add up to only 160, so a tap on
  // one cannot land on the other.
  GameObject& toggle = makeToggle(scene, panel, "Switch", {0.5f, 0.5f}, {0, -400}, {500, 120}, Color{1, 1, 1, 1});
  bindControl<Counter>(toggle, panel, [](Counter& c, bool on) { c.lastToggle = on; });
  scene.finishBuild();
  // Copied only after both controls are bound, since the test is about bindings that were made
  // against the template's Counter.
  GameObject& copy = scene.instantiate(panel);

  ScriptedInput script;
  script.tap(0.05, centre(scene, *copy.findChild("Count")));
  // The tap goes to the child "Switch toggle", not to "Switch", the name passed to makeToggle.
  script.tap(0.3, centre(scene, *copy.findChild("Switch toggle")));
  ManualFrameClock clock(1.0 / 60);
  FrameLoop loop(scene, clock, script);
  loop.setUseOverlay(false);
  // 40 frames at 1/60 s cover about 0.67 s, well past the second tap at 0.3 s.
  loop.runFrames(40);
  EXPECT_EQ(copy.get<Counter>()->clicks, 1);
  EXPECT_TRUE(copy.get<Counter>()->lastToggle);
  EXPECT_EQ(panel.get<Counter>()->clicks, 0) << "the template's behaviour is never called";
  EXPECT_FALSE(panel.get<Counter>()->lastToggle);
}

}  // namespace
}  // namespace tg
