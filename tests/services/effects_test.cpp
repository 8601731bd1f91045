// The three small effects, run in real headless scenes at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "services/destroy_after_seconds.h"
#include "services/scale_zoom.h"
#include "services/show_text_for_seconds.h"
#include "tests/support/test_platform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

// Steps the text flash, the pulse and the timed removal frame by frame and checks when each
// visible change happens. For the flash and the pulse, run() drives the loop and reduces the
// frames to a trace, of alpha milestones or of scale changes, which the tests compare with the
// configured durations. Those durations are in game time while the clock steps in real time, so
// tests that set a time scale must convert. Objects have to be created before finish() closes the
// build.
constexpr double kFrame = 1.0 / 60.0;

class EffectScene : public ::testing::Test {
 protected:
  EffectScene() { loop.setUseOverlay(false); }
  // May be called more than once: a test can finish the scene itself and later call Pulse::run(),
  // which finishes it too.
  void finish() {
    if (scene.building()) scene.finishBuild();
  }

  ScopedTestPlatform platform;
  Scene scene;
  ManualFrameClock clock{kFrame};
  NoInput input;
  FrameLoop loop{scene, clock, input};
};

// ---- text flash ----

struct FlashTrace {
  double opaqueAt = -1;     // real seconds after ShowIt when alpha first reached 1
  double opaqueUntil = -1;  // last moment alpha was still 1
  double goneAt = -1;       // first moment alpha was back at 0 after the fade-out
  double halfwayAlpha = -1; // alpha a quarter of the way through the flash
  bool rising = true;       // alpha never fell during the fade-in
};

class TextFlash : public EffectScene, public ::testing::WithParamInterface<double> {
 protected:
  FlashTrace run(float in, float hold, float out) {
    GameObject& o = scene.create("addCoin");
    o.add<RectTransform>();
    label = &o.add<Label>();
    label->setColor(Color{0.2f, 0.8f, 0.3f, 1});
    flash = &o.add<showTextForSeconds>();
    finish();
    scene.setTimeScale(GetParam());
    loop.runFrame();  // the first frame finds the label
    flash->ShowIt("+2", in, hold, out);
    // Transparent, then the first fade step already ran inside ShowIt.
    EXPECT_NEAR(label->color().a, kFrame * GetParam() / in, 1e-5);
    FlashTrace trace;
    // Durations are game seconds, so dividing by the scale gives real ones: 8 s at 3.5 last about
    // 2.29 s. The loop runs one second longer to see the text disappear.
    const double total = (in + hold + out) / GetParam();
    float previous = 0;
    for (int frame = 1; frame * kFrame < total + 1.0; ++frame) {
      loop.runFrame();
      const double t = frame * kFrame;
      const float a = label->color().a;
      // The window is one frame wide around the middle of the fade-in, so one frame supplies the
      // sample. At scale 3.5 the middle is 0.286 s, which picks frame 17 at 0.283 s.
      if (t <= in / GetParam() * 0.5 + kFrame / 2 && t > in / GetParam() * 0.5 - kFrame / 2) trace.halfwayAlpha = a;
      if (trace.opaqueAt < 0 && a < previous) trace.rising = false;
      if (a == 1.0f) {
        if (trace.opaqueAt < 0) trace.opaqueAt = t;
        trace.opaqueUntil = t;
      }
      // Alpha is also 0 at the beginning, so a zero counts as the end only after the text has been
      // opaque.
      if (trace.opaqueAt >= 0 && trace.goneAt < 0 && a == 0.0f) trace.goneAt = t;
      previous = a;
      EXPECT_EQ(label->text(), "+2");
      EXPECT_FLOAT_EQ(label->color().g, 0.8f) << "the fade keeps red, green and blue";
    }
    return trace;
  }
  Label* label = nullptr;
  showTextForSeconds* flash = nullptr;
};

TEST_P(TextFlash, FadesInHoldsAndFadesOutInGameTime) {
  const double scale = GetParam();
  const FlashTrace trace = run(2, 4, 2);
  const double tolerance = 2 * kFrame;
  EXPECT_TRUE(trace.rising);
  EXPECT_NEAR(trace.halfwayAlpha, 0.5, 0.05);
  EXPECT_NEAR(trace.opaqueAt, 2 / scale, tolerance);
  EXPECT_NEAR(trace.opaqueUntil, 6 / scale, tolerance);
  EXPECT_NEAR(trace.goneAt, 8 / scale, tolerance);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TextFlash, ::testing::Values(1.0, 3.5), [](const ::testing::TestParamInfo<double>& i) {
  std::string n = "TimeScale" + ::testing::PrintToString(i.param);
  for (char& c : n)
    if (c == '.') c = '_';
  return n;
});

TEST_F(EffectScene, FlashWithZeroDurationsLeavesTheTextTransparent) {
  GameObject& o = scene.create("label");
  o.add<RectTransform>();
  Label& label = o.add<Label>();
  auto& flash = o.add<showTextForSeconds>();
  finish();
  loop.runFrame();
  flash.ShowIt("+2", 0, 0, 0);
  for (int i = 0; i < 10; ++i) {
    loop.runFrame();
    EXPECT_EQ(label.color().a, 0.0f);
  }
  EXPECT_EQ(label.text(), "+2");
  EXPECT_EQ(scene.sequences().count(), 0u) << "the flash ended at once";
}

TEST_F(EffectScene, FlashOnAnObjectWithoutLabelDoesNothing) {
  auto& flash = scene.create("bare").add<showTextForSeconds>();
  finish();
  loop.runFrame();
  flash.ShowIt("+2", 2, 4, 2);
  loop.runFrames(5);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

// ---- pulse ----

struct PulseSteps {
  std::vector<double> times;  // game time of each change of scale
  std::vector<Vec3> scales;   // the scale after it
};

class Pulse : public EffectScene {
 protected:
  scaleZoom& make(Vec3 startScale) {
    GameObject& o = scene.create("pulsing");
    o.transform().setLocalScale(startScale);
    object = &o;
    return o.add<scaleZoom>();
  }
  // The limit is a moment on the scene's game clock, not a length of time, so a caller whose scene
  // has already run must add the current time. Only changes after the call are recorded.
  PulseSteps run(double seconds) {
    finish();
    PulseSteps steps;
    Vec3 last = object->transform().localScale();
    while (scene.time().gameSeconds < seconds) {
      loop.runFrame();
      Vec3 now = object->transform().localScale();
      if (now != last) {
        steps.times.push_back(scene.time().gameSeconds);
        steps.scales.push_back(now);
      }
      last = now;
    }
    return steps;
  }
  // Lengths of the runs of growing and shrinking steps, in order.
  static std::vector<int> phases(const PulseSteps& steps, float startX) {
    std::vector<int> runs;
    float previous = startX;
    int direction = 0;
    for (const Vec3& s : steps.scales) {
      const int d = s.x > previous ? 1 : -1;
      // Direction starts at 0, so the first step always opens a run. From a start of 1, the scales
      // 1.1, 1.2, 1.1 give the runs 2 and 1.
      if (d != direction) runs.push_back(0);
      ++runs.back();
      direction = d;
      previous = s.x;
    }
    return runs;
  }
  GameObject* object = nullptr;
};

TEST_F(Pulse, DefaultsGrowByTenPercentInSixtyStepsThenShrinkInSixty) {
  make({1, 1, 1});
  const PulseSteps steps = run(6.5);
  const std::vector<int> runs = phases(steps, 1);
  // A third run means that step 120 exists, which the last check reads.
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], 60);
  EXPECT_EQ(runs[1], 60);
  // The top of the first pulse, and its length: 60 steps of 50 ms.
  EXPECT_NEAR(steps.scales[59].x, 1.1f, 1e-4);
  EXPECT_NEAR(steps.scales[59].z, 1.1f, 1e-4);
  // Sixty steps have 59 gaps between them, hence 2.95 s and not 3.
  EXPECT_NEAR(steps.times[59] - steps.times[0], 59 * 0.05, kFrame);
  EXPECT_NEAR(steps.scales[119].x, 1.0f, 1e-4);
  // With both pause bounds 0 the next pulse starts one step later.
  EXPECT_NEAR(steps.times[120] - steps.times[119], 0.05, kFrame + 1e-9);
}

TEST_F(Pulse, GrowthComputedFromXIsAddedToEveryAxis) {
  make({2, 1, 1});
  const PulseSteps steps = run(3.2);
  const std::vector<int> runs = phases(steps, 2);
  ASSERT_FALSE(runs.empty());
  // The last growing step is the top. Ten percent of x = 2 is 0.2, and y and z gain the same 0.2
  // to reach 1.2, where scaling each axis by itself would give 1.1.
  const Vec3 top = steps.scales[runs[0] - 1];
  EXPECT_NEAR(top.x, 2.2f, 0.005f);
  EXPECT_NEAR(top.y, 1.2f, 0.005f);
  EXPECT_NEAR(top.z, 1.2f, 0.005f);
}

TEST_F(Pulse, NoGrowthMeansNoVisibleChange) {
  for (float target : {0.0f, -10.0f}) {
    SCOPED_TRACE(target);
    Scene local;
    GameObject& o = local.create("flat");
    auto& pulse = o.add<scaleZoom>();
    pulse.targetScale = target;
    local.finishBuild();
    FrameLoop localLoop(local, clock, input);
    localLoop.setUseOverlay(false);
    // 300 frames are 5 s, longer than the 3 s growth phase at default settings, so a growth that
    // was merely slow would show too.
    for (int i = 0; i < 300; ++i) {
      localLoop.runFrame();
      ASSERT_EQ(o.transform().localScale(), Vec3(1, 1, 1));
    }
  }
}

TEST_F(Pulse, StepCountsThatMakeNoProgressNeverHang) {
  auto& pulse = make({1, 1, 1});
  pulse.refreshRate = 0;
  pulse.duration = -5;
  // If the pulse looped without waiting, runFrame() would not return and this call would never
  // end.
  const PulseSteps steps = run(1.0);
  EXPECT_TRUE(steps.scales.empty());
}

TEST_F(Pulse, PausesAreWholeSeconds) {
  auto& pulse = make({1, 1, 1});
  pulse.targetScale = 10;
  pulse.duration = 200;  // four steps a phase keeps the run short
  pulse.sleepBetweenMin = 1500;
  pulse.sleepBetweenMax = 2500;
  const PulseSteps steps = run(40);
  const std::vector<int> runs = phases(steps, 1);
  ASSERT_GE(runs.size(), 8u);
  // Between the last shrinking step and the next growing one: one step, then the pause.
  int seen = 0;
  size_t index = 0;
  std::vector<double> pauses;
  for (size_t r = 0; r + 1 < runs.size(); ++r) {
    // After the addition, index is the first step of the next run. Odd runs are shrinks, so with
    // runs of four the first pause lies between steps 7 and 8; a gap of 1.05 s less the 0.05 s
    // step is a pause of 1 s.
    index += runs[r];
    if (r % 2 == 1) pauses.push_back(steps.times[index] - steps.times[index - 1] - 0.05);
  }
  for (double pause : pauses) {
    const double whole = std::round(pause);
    EXPECT_TRUE(whole == 1 || whole == 2) << pause;
    EXPECT_NEAR(pause, whole, kFrame + 1e-6) << "never a fraction of a second";
    ++seen;
  }
  EXPECT_GE(seen, 3);
}

TEST_F(Pulse, OneShotPulsesOnlyOnDemandAndOnce) {
  auto& pulse = make({1, 1, 1});
  pulse.oneShot = true;
  finish();
  loop.runFrames(60);
  EXPECT_EQ(object->transform().localScale(), Vec3(1, 1, 1));
  pulse.StartShot();
  const float afterFirstStep = object->transform().localScale().x;
  EXPECT_NEAR(afterFirstStep, 1 + pulse.unit, 1e-6) << "the first step runs inside StartShot";
  // StartShot() has already made the first growing step, so this trace misses it, and the check
  // below adds 1 to reach 60.
  const PulseSteps steps = run(scene.time().gameSeconds + 10);
  const std::vector<int> runs = phases(steps, afterFirstStep);
  ASSERT_EQ(runs.size(), 2u) << "one growth and one shrink, then it rests";
  EXPECT_EQ(runs[0] + 1, 60);
  EXPECT_EQ(runs[1], 60);
}

// ---- timed removal ----

TEST_F(EffectScene, TimedRemovalOneGameSecondAfterTheFirstFrame) {
  for (double scale : {1.0, 3.5}) {
    SCOPED_TRACE(scale);
    Scene local;
    GameObject& o = local.create("burst");
    GameObject& child = local.create("part", &o);
    o.add<destroyAfterSeconds>();
    local.finishBuild();
    local.setTimeScale(scale);
    FrameLoop localLoop(local, clock, input);
    localLoop.setUseOverlay(false);
    ObjectRef ref(&o), childRef(&child);
    localLoop.runFrame();  // the first frame starts the wait
    const double start = local.time().gameSeconds;
    // Runs on while the next frame would still end before the full second. At scale 3.5 a frame is
    // 0.058 game seconds, so the object must survive 17 frames and be gone after the 18th. The
    // tiny margin keeps rounding from adding a frame when one lands exactly on the limit, as at
    // scale 1.
    while (local.time().gameSeconds + scale * kFrame < start + 1.0 - 1e-9) {
      localLoop.runFrame();
      ASSERT_FALSE(ref.gone()) << "gone early at " << local.time().gameSeconds - start;
    }
    localLoop.runFrame();
    EXPECT_TRUE(ref.gone());
    EXPECT_TRUE(childRef.gone()) << "with all it carries";
  }
}

}  // namespace
}  // namespace tg
