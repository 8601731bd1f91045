// The demo scene run headless with real physics: the tower stands until pushed, the ball's
// trail and the bursts make effects, and a paused demo builds no frames.
#include <gtest/gtest.h>

#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/scripted_input.h"
#include "scenes/demo/demo_controller.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

// Runs the demo scene through a frame loop with a manual clock of 1/60 s a frame, so frame counts
// translate directly into demo time. DemoRun resets the shared overlay, loads the named scene and
// ties it to the loop and a headless renderer; the tests then step the loop and look at the
// blocks, the controller and the number of frames built. Input comes from the source passed in,
// which the caller owns and must keep alive as long as the run, or else from a source that gives
// none.
struct DemoRun {
  explicit DemoRun(const char* name, InputSource* source = nullptr) {
    resetOverlayScene();
    registerAllScenes(registry);
    scene = registry.load(name, SceneSettings{name, 1080, 1920});
    loop = std::make_unique<FrameLoop>(*scene, clock, source ? *source : input);
    loop->setRenderer(&renderer);
  }
  // The name must exist in the scene, since the result of the search is used at once. A rectangle
  // from (100, 200) to (300, 260) gives (200, 230).
  Vec2 centreOf(const char* name) const {
    const ScreenRect r = scene->findByName(name)->get<RectTransform>()->screenRect(scene->screenSize());
    return (r.min + r.max) * 0.5f;
  }
  // Compares the blocks' positions, not their top faces. Without any block it returns the starting
  // value of -1e9.
  float highestBlock() const {
    float top = -1e9f;
    for (GameObject* b : scene->findAllByTag("block")) top = std::max(top, b->transform().position().y);
    return top;
  }
  SceneRegistry registry;
  std::unique_ptr<Scene> scene;
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  HeadlessRenderer renderer;
  // Declared last so that it is destroyed first, while the scene, clock, input and renderer it was
  // given still exist.
  std::unique_ptr<FrameLoop> loop;
};

TEST(DemoScene, TowerStandsEffectsShowAPushBringsItDownAndResetBuildsItAgain) {
  DemoRun run("demo");
  ASSERT_TRUE(run.scene);
  EXPECT_EQ(run.scene->findAllByTag("block").size(), 78u);
  const float top = run.highestBlock();
  bool sawEffects = false, sawBurst = false;
  // Three seconds, looked at after each frame: effects and burst copies come and go, so a single
  // look at the end could miss them.
  for (int i = 0; i < 180; ++i) {
    run.loop->runFrame();
    sawEffects |= !run.renderer.lastFrame().effects.empty();
    sawBurst |= run.scene->findByName("Burst") != nullptr;
  }
  EXPECT_TRUE(sawEffects);
  EXPECT_TRUE(sawBurst) << "a burst copy was placed";
  EXPECT_NEAR(run.highestBlock(), top, 0.05f) << "the tower stands";
  size_t drawnBlocks = 0;
  for (GameObject* b : run.scene->findAllByTag("block")) drawnBlocks += b->get<MeshRenderer>()->wasDrawnLastFrame();
  EXPECT_GE(drawnBlocks, 70u) << "the camera sees the tower";

  auto* controller = run.scene->findByName("Demo controller")->get<DemoController>();
  controller->pushTower();
  // Five seconds for the blocks to come down.
  run.loop->runFrames(300);
  EXPECT_LT(run.highestBlock(), top - 3) << "pushed, the tower falls";

  controller->resetTower();
  run.loop->runFrames(30);
  // Searched for again after the reset instead of reusing earlier pointers, as the tower has been
  // built anew.
  const auto blocks = run.scene->findAllByTag("block");
  // Stops the test here if blocks are missing, because indices up to 9 are read below.
  ASSERT_EQ(blocks.size(), 78u);
  EXPECT_NEAR(run.highestBlock(), top, 0.05f) << "built again, standing";
  EXPECT_NE(blocks[0]->get<MeshRenderer>()->sharedMaterial(), blocks[3]->get<MeshRenderer>()->sharedMaterial())
      << "floors keep their alternating wood tones";
  EXPECT_EQ(blocks[0]->get<MeshRenderer>()->sharedMaterial(), blocks[9]->get<MeshRenderer>()->sharedMaterial());
}

TEST(DemoScene, ThePanelsControlsDriveTheDemo) {
  // Coordinates come from the layout on a 1080 x 1920 screen; the script taps in real time.
  ScriptedInput script;
  // The script needs positions before the tested run exists, so a first run is loaded just for its
  // layout and never stepped.
  DemoRun probe("demo");
  const Vec2 locked = probe.centreOf("Locked"), pause = probe.centreOf("Pause toggle"), push = probe.centreOf("Push");
  // Each tap falls between two checks: 0.5 s before the check at 0.75, 1.0 before 1.25, 1.5 before
  // 1.75. The second pause tap must get through while the demo is paused.
  script.tap(0.5, locked).tap(1.0, pause).tap(1.5, pause).tap(2.0, push, Input::kMouseFingerId);
  DemoRun run("demo", &script);
  auto* controller = run.scene->findByName("Demo controller")->get<DemoController>();
  const float top = run.highestBlock();
  run.loop->runFrames(45);  // 0.75 s: the locked button was tapped
  EXPECT_NEAR(run.highestBlock(), top, 0.05f) << "the locked button does nothing";
  EXPECT_FALSE(controller->paused());
  run.loop->runFrames(30);  // 1.25 s
  EXPECT_TRUE(controller->paused()) << "the toggle paused the demo";
  EXPECT_TRUE(run.scene->findByName("Pause toggle")->get<Toggle>()->isOn());
  EXPECT_TRUE(run.scene->findByName("Check")->activeSelf()) << "the toggle shows its state";
  const uint64_t built = run.renderer.framesBuilt();
  // Ends at 85 frames, about 1.42 s, just before the tap at 1.5 s that resumes the demo.
  run.loop->runFrames(10);
  EXPECT_EQ(run.renderer.framesBuilt(), built) << "paused: nothing to draw";
  run.loop->runFrames(20);  // 1.75 s
  EXPECT_FALSE(controller->paused());
  run.loop->runFrames(300);  // the push at 2 s, with the mouse
  EXPECT_LT(run.highestBlock(), top - 3) << "the push button blew the tower over";
}

TEST(DemoScene, PausedDemoBuildsNoNewFrames) {
  DemoRun run("demo-still");
  // Lets the first frames settle before the count is taken; the next two seconds must then add
  // none.
  run.loop->runFrames(30);
  const uint64_t built = run.renderer.framesBuilt();
  run.loop->runFrames(120);
  EXPECT_EQ(run.renderer.framesBuilt(), built);
}

}  // namespace
}  // namespace tg
