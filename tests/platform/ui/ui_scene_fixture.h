#pragma once
// A headless scene on a 1080 x 1920 screen run by the real frame loop at 60 frames a
// second, with scripted touches, plus helpers to place interface elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace tg::testing {

struct UiSceneFixture : ::testing::Test {
  static constexpr double kFrameSeconds = 1.0 / 60;

  Scene scene{SceneSettings{"ui", 1080, 1920}};
  ManualFrameClock clock{kFrameSeconds};
  ScriptedInput script;
  std::unique_ptr<FrameLoop> loop;

  void SetUp() override { resetOverlayScene(); }
  void TearDown() override {
    loop.reset();
    resetOverlayScene();
  }

  // A box of `size` reference pixels centred on `centre` (reference pixels from the parent's
  // bottom-left corner).
  GameObject& box(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = scene.create(name, parent);
    o.add<RectTransform>().at({0, 0}, centre, size);
    return o;
  }
  GameObject& fullScreenPanel(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = scene.create(name, parent);
    o.add<RectTransform>().stretch();
    o.add<Image>();
    return o;
  }
  Button& button(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = box(name, centre, size, parent);
    o.add<Image>();
    return o.add<Button>();
  }

  void start() {
    scene.finishBuild();
    loop = std::make_unique<FrameLoop>(scene, clock, script);
  }
  void runSeconds(double seconds) { loop->runFrames(int(seconds / kFrameSeconds + 0.5)); }
  UiSystem& ui() { return scene.system<UiSystem>(); }
  double now() const { return scene.time().realSeconds; }
};

}  // namespace tg::testing
