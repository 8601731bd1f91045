#pragma once
// The real path scene, headless, with scripted input and real physics: a small fixture for
// the scene tests. Ads are off unless a test turns them on before the first frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/all_scenes.h"
#include "path/controls.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/game_thread_queue.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "services/core.h"
#include "path/map_generator.h"
#include "services/mediation_ads.h"
#include "path/path_grid.h"
#include "services/preference_keys.h"
#include "platform/render/headless_renderer.h"
#include "tests/support/test_platform.h"

namespace tg::testing {

// Runs queued calls in the frame phase, where the game's own buttons and keys act.
class FrameCaller : public BehaviourOf<FrameCaller> {
 public:
  std::vector<std::function<void()>> queued;
  void onFrame() override {
    auto calls = std::move(queued);
    queued.clear();
    for (auto& c : calls) c();
  }
};

class PathScene : public ::testing::Test {
 protected:
  ~PathScene() override {
    loop.reset();
    scene.reset();
    GameThreadQueue::instance().drain();
    resetOverlayScene();
    Core::resetForTests();
    MediationAds::resetForTests();
  }

  // Builds the scene; `configure` sees the generator and the input before the first frame.
  void start(const std::function<void(mapGenerator&, controls&)>& configure = {}) {
    SceneRegistry registry;
    registerAllScenes(registry);
    scene = registry.load("path", SceneSettings{"path", screenWidth, screenHeight});
    ASSERT_TRUE(scene);
    gen = scene->findByTag("mapGenerator")->get<mapGenerator>();
    ctl = scene->findByTag("playerController")->get<controls>();
    gen->useAds = false;
    if (configure) configure(*gen, *ctl);
    caller = &scene->create("Test caller").add<FrameCaller>();
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    loop->setUseOverlay(false);
    loop->setRenderer(&renderer);
    frames(1);
  }
  // Plays a hand-made grid (rows as PathGrid::fromRows reads them) as the current level.
  void play(const std::vector<std::string>& rows) {
    gen->LoadLevel(PathGrid::fromRows(rows));
    frames(1);
  }

  void frames(int n) { loop->runFrames(n); }
  // Calls `fn` inside the next frame, as a button would, and runs that frame.
  void inFrame(std::function<void()> fn) {
    caller->queued.push_back(std::move(fn));
    frames(1);
  }
  double now() const { return scene->time().realSeconds; }
  // Runs frames until the ball rests (no slide), at most `maxFrames`.
  void settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && (ctl->sliding() || !ctl->canMove) && !ctl->WaitingMap; ++i) frames(1);
    frames(2);
  }
  // A finger dragged from `from` by `by` pixels, beginning on the next frame, then settled.
  void drag(Vec2 from, Vec2 by, int64_t finger = 1) {
    input.swipe(now() + 0.01, from, from + by, 0.1, 4, finger);
    frames(12);
    settle();
  }
  void swipe(Vec2 by) { drag({540, 960}, by); }
  void key(Key k) {
    input.key(now() + 0.01, k, 0.05);
    frames(8);
    settle();
  }

  Vec3 ball() const { return gen->player.get()->transform().position(); }
  void putBall(float x, float z) { gen->player.get()->transform().setPosition({x, 0, z}); }
  int tiles() const { return int(scene->findAllByTag("floorColor").size()); }
  int32_t stored(std::string_view key) { return platform.store().getInt(key); }
  void store(std::string_view key, int32_t value) { platform.store().setInt(key, value); }
  bool shown(const ObjectRef& o) const { return o.get() && o.get()->activeInHierarchy(); }

  int screenWidth = 1080, screenHeight = 1920;  // pixels, for start()
  ScopedTestPlatform platform;
  std::unique_ptr<Scene> scene;
  ScriptedInput input;
  ManualFrameClock clock{1.0 / 60.0};
  HeadlessRenderer renderer;
  std::unique_ptr<FrameLoop> loop;
  mapGenerator* gen = nullptr;
  controls* ctl = nullptr;
  FrameCaller* caller = nullptr;
};

// Screen swipes for the four grid directions (the camera shows -x at the top, +z right).
inline Vec2 swipeFor(Direction d, float pixels = 60) {
  switch (d) {
    case Direction::Left: return {0, pixels};
    case Direction::Right: return {0, -pixels};
    case Direction::Up: return {-pixels, 0};
    case Direction::Down: return {pixels, 0};
  }
  return {0, 0};
}

}  // namespace tg::testing
