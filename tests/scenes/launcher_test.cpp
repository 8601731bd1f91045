// The launcher and the games' placeholder screens lead where their buttons say.
#include <gtest/gtest.h>

#include "all_scenes.h"
#include "core/frame_loop.h"
#include "core/scripted_input.h"
#include "support/test_platform.h"
#include "ui/rect_transform.h"

namespace tg {
namespace {

// Loads `sceneName`, taps the centre of the object named `buttonName` and returns the scene
// the screen then asks for.
std::string tapAndFollow(const std::string& sceneName, const std::string& buttonName) {
  ScopedTestPlatform platform;
  SceneRegistry registry;
  registerAllScenes(registry);
  auto scene = registry.load(sceneName, SceneSettings{});
  EXPECT_TRUE(scene);
  if (!scene) return {};
  GameObject* button = scene->findByName(buttonName);
  EXPECT_TRUE(button) << buttonName;
  if (!button) return {};
  const ScreenRect r = button->get<RectTransform>()->screenRect(scene->screenSize());
  ScriptedInput script;
  script.tap(0.1, (r.min + r.max) * 0.5f);
  ManualFrameClock clock(1.0 / 60);
  FrameLoop loop(*scene, clock, script);
  loop.setUseOverlay(false);
  for (int i = 0; i < 30 && scene->requestedLoad().empty(); ++i) loop.runFrame();
  return scene->requestedLoad();
}

TEST(Launcher, EachButtonOpensItsScene) {
  struct Case {
    const char* scene;
    const char* button;
    const char* opens;
  } cases[] = {
      {"launcher", "Tower", "tower"},
      {"launcher", "Path", "path"},
      {"launcher", "Platform demo", "demo"},
      {"tower", "Back", "launcher"},
      {"path", "Back", "launcher"},
  };
  for (const Case& c : cases) EXPECT_EQ(tapAndFollow(c.scene, c.button), c.opens) << c.scene << " / " << c.button;
}

}  // namespace
}  // namespace tg
