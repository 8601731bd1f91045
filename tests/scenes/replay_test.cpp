// A recorded input script replayed twice on the demo scene, with real physics and the same
// seed, ends in exactly the same world.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/all_scenes.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scripted_input.h"
#include "tests/support/test_platform.h"
#include "platform/ui/rect_transform.h"

namespace tg {
namespace {

std::vector<Vec3> playDemo(int frames) {
  ScopedTestPlatform platform;
  SceneRegistry registry;
  registerAllScenes(registry);
  auto scene = registry.load("demo", SceneSettings{});
  GameObject* push = scene->findByName("Push");
  EXPECT_TRUE(push);
  std::vector<Vec3> out;
  if (!push) return out;
  const ScreenRect r = push->get<RectTransform>()->screenRect(scene->screenSize());
  ScriptedInput script;
  script.tap(0.5, (r.min + r.max) * 0.5f);
  // A drag across the screen too, so raw touches take part.
  script.swipe(1.5, {200, 700}, {900, 800}, 0.4, 8, 2);
  ManualFrameClock clock(1.0 / 60);
  FrameLoop loop(*scene, clock, script);
  loop.setUseOverlay(false);
  loop.runFrames(frames);
  for (GameObject* b : scene->findAllByTag("block")) out.push_back(b->transform().position());
  return out;
}

TEST(Replay, TheSameScriptAndSeedGiveTheSameWorld) {
  const std::vector<Vec3> first = playDemo(300);
  const std::vector<Vec3> second = playDemo(300);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  int moved = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], second[i]) << "block " << i;  // exactly, not nearly
  }
  // The push really moved the tower, so the comparison is not between two still towers.
  const std::vector<Vec3> untouched = [] {
    ScopedTestPlatform platform;
    SceneRegistry registry;
    registerAllScenes(registry);
    auto scene = registry.load("demo", SceneSettings{});
    std::vector<Vec3> out;
    for (GameObject* b : scene->findAllByTag("block")) out.push_back(b->transform().position());
    return out;
  }();
  for (size_t i = 0; i < first.size() && i < untouched.size(); ++i)
    if (glm::distance(first[i], untouched[i]) > 0.5f) ++moved;
  EXPECT_GT(moved, 5);
}

}  // namespace
}  // namespace tg
