#pragma once
// A scene the program ships, built by its registered name over the platform doubles, with
// scripted input and a frame loop that leaves the overlay out: the small fixture of the
// scene tests.
#include <memory>
#include <string>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "scenes/all_scenes.h"
#include "tests/support/test_platform.h"

namespace tg {

struct ShippedScene {
  ShippedScene() { registerAllScenes(registry); }
  // Builds the named scene (at the headless size) in place of the one before.
  void load(const std::string& name) {
    loop.reset();
    scene = registry.load(name, SceneSettings{});
    if (!scene) return;
    loop = std::make_unique<FrameLoop>(*scene, clock, script);
    loop->setUseOverlay(false);
  }
  GameObject* find(const std::string& name) const { return scene->findByName(name); }

  ScopedTestPlatform platform;
  SceneRegistry registry;
  std::unique_ptr<Scene> scene;
  ManualFrameClock clock{1.0 / 60};
  ScriptedInput script;
  std::unique_ptr<FrameLoop> loop;
};

}  // namespace tg
