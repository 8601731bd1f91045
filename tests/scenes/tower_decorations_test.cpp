// The tower's mode decorations as the setup screen switches them: the one of the other mode
// is hidden, and the Boom bomb's spark, hidden with it, does not go on pulsing unseen (each
// pulse step would mark the 3-D picture changed). Shown again, it pulses again.
#include <gtest/gtest.h>

#include "tests/scenes/shipped_scene.h"
#include "platform/ui/rect_transform.h"
#include "services/scale_zoom.h"

namespace tg {
namespace {

struct TowerSetup : ShippedScene {
  TowerSetup() {
    load("tower");
    loop->runFrames(30);
  }
  void tap(const char* button) {
    GameObject* o = find(button);
    ASSERT_TRUE(o && o->activeInHierarchy()) << button;
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene->screenSize());
    script.tap(scene->time().realSeconds + 0.02, (r.min + r.max) * 0.5f);
    loop->runFrames(10);
  }
  // How often the spark's size changes over `seconds` of frames.
  int sparkSizeChanges(double seconds) {
    GameObject* spark = find("Spark");
    int changes = 0;
    Vec3 last = spark->transform().localScale();
    for (int i = 0; i < int(seconds * 60); ++i) {
      loop->runFrame();
      changes += spark->transform().localScale() != last;
      last = spark->transform().localScale();
    }
    return changes;
  }
};

TEST(TowerDecorations, TheHiddenSparkStandsStillAndPulsesAgainWhenShown) {
  TowerSetup run;
  GameObject* boom = run.find("Boom decoration");
  GameObject* spark = run.find("Spark");
  ASSERT_TRUE(boom && spark);
  ASSERT_TRUE(boom->activeInHierarchy()) << "Boom is the first mode chosen";
  ASSERT_TRUE(spark->get<scaleZoom>());
  const Vec3 rest = spark->get<scaleZoom>()->originalSize;
  const size_t timersShown = run.scene->timers().count();

  run.tap("Classic");
  ASSERT_FALSE(boom->activeInHierarchy());
  EXPECT_EQ(spark->transform().localScale(), rest) << "hidden at its first size, not mid-pulse";
  const size_t timersHidden = run.scene->timers().count();
  EXPECT_LT(timersHidden, timersShown) << "the spark's pulse timer stops with its decoration";
  // Longer than the longest pause between two pulses.
  EXPECT_EQ(run.sparkSizeChanges(30), 0) << "no pulse while hidden";
  EXPECT_EQ(run.scene->timers().count(), timersHidden);

  run.tap("Boom");
  ASSERT_TRUE(boom->activeInHierarchy());
  EXPECT_GT(run.sparkSizeChanges(30), 0) << "shown again, it pulses";
}

}  // namespace
}  // namespace tg
