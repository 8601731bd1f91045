// One headless frame of the tower game (behaviours, physics, the camera rig, building what is
// drawn), at 10 and 26 floors, with the tower at rest and while the player drags a block
// half out of it, for docs/PERFORMANCE.md:
//   bench/bench_frame_tower [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_platform.h"
#include "bench/bench_scene.h"
#include "tower/block_controller.h"
#include "services/core.h"
#include "platform/core/camera.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/platform_services.h"
#include "platform/physics/physics_world.h"
#include "tower/game_controller.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "platform/render/headless_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"
#include "scenes/tower/tower_scene.h"
#include "platform/ui/rect_transform.h"
#include "tower/game_config.h"

namespace tg {
namespace {

using bench::BenchPlatform;

using bench::PushedInput;

InputEvent finger(InputEvent::Kind kind, Vec2 at) { return bench::fingerEvent(kind, at); }

struct TowerWorld {
  explicit TowerWorld(int floors) {
    resetOverlayScene();
    Core::resetForTests();
    MatchSetup::Config = gameConfig{};
    MediationAds::resetForTests();
    MatchSetup::Config = gameConfig{};
    services.store.setInt(keys::kTutorialDone, 1);
    scene = std::make_unique<Scene>(SceneSettings{"tower", 1080, 1920});
    buildTowerScene(*scene);
    scene->finishBuild();
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    loop->setUseOverlay(false);
    loop->setRenderer(&renderer);
    gc = scene->findByTag("GameController")->get<gameController>();
    gc->useAds = false;
    loop->runFrames(2);
    // The setup screen's own controls, as a player sets the match up.
    for (int i = 0; i < 40 && MatchSetup::Config.initFloors != floors; ++i)
      tap(MatchSetup::Config.initFloors < floors ? "Floors plus" : "Floors minus");
    // No computer's turn and no bomb in the middle of the figures.
    if (!MatchSetup::Config.playAlone) tap("Play alone");
    tap("Classic");
    tap("Start");
    loop->runFrames(240);  // the camera settles at its height
    untilAsleep();
  }
  // Frames until every body sleeps (at most a minute of play): a resting tower is measured
  // resting, whatever its run time.
  void untilAsleep() {
    PhysicsWorld* world = scene->findSystem<PhysicsWorld>();
    for (int i = 0; i < 3600 && world && world->stats().awakeBodies > 0; ++i) loop->runFrame();
  }
  int awakeBodies() const {
    const PhysicsWorld* world = scene->findSystem<PhysicsWorld>();
    return world ? world->stats().awakeBodies : 0;
  }
  ~TowerWorld() {
    loop.reset();
    scene.reset();
    MatchSetup::Config = gameConfig{};
    resetOverlayScene();
  }
  bool playing() const { return gc->gameStatus == GameStatus::Playing; }
  void tap(const char* name) {
    GameObject* o = scene->findByName(name);
    if (!o) return;
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene->screenSize());
    const Vec2 at = (r.min + r.max) * 0.5f;
    input.pending.push_back(finger(InputEvent::Kind::FingerDown, at));
    loop->runFrames(3);
    input.pending.push_back(finger(InputEvent::Kind::FingerUp, at));
    loop->runFrames(5);
  }
  GameObject* pullableBlock() { return bench::pullableBlock(*scene, *gc); }
  Vec3 outward(const GameObject& block) const { return bench::outwardOf(block); }
  Vec2 dragPointFor(Vec3 world, float depth) const { return bench::dragPointFor(*scene, world, depth); }

  BenchPlatform services;
  std::unique_ptr<Scene> scene;
  ManualFrameClock clock{1.0 / 60.0};
  PushedInput input;
  HeadlessRenderer renderer;
  std::unique_ptr<FrameLoop> loop;
  gameController* gc = nullptr;
};

// state.range(0): floors.
void BM_TowerFrameAtRest(benchmark::State& state) {
  TowerWorld w(int(state.range(0)));
  if (!w.playing()) {
    state.SkipWithError("the match did not start");
    return;
  }
  if (w.awakeBodies() > 0) {
    state.SkipWithError("the tower did not fall asleep");
    return;
  }
  const uint64_t stepsBefore = w.loop->physicsSteps();
  long long frames = 0;
  for (auto _ : state) {
    w.loop->runFrame();
    ++frames;
  }
  state.counters["blocks"] = double(w.gc->allBlocks.size());
  state.counters["physics_ticks_per_frame"] = double(w.loop->physicsSteps() - stepsBefore) / double(std::max<long long>(frames, 1));
  state.counters["awake_at_end"] = double(w.awakeBodies());
}
BENCHMARK(BM_TowerFrameAtRest)->Arg(10)->Arg(26)->Unit(benchmark::kMicrosecond);

// The player holds a block of the fourth floor and slides it back and forth between a third
// and most of its length out of the tower, a full swing every two seconds: the tower under it
// is awake and the block keeps touching its neighbours.
void BM_TowerFrameWhileDragging(benchmark::State& state) {
  TowerWorld w(int(state.range(0)));
  GameObject* block = w.pullableBlock();
  if (!w.playing() || !block) {
    state.SkipWithError("no match or no block to drag");
    return;
  }
  const ObjectRef held = block;
  const Camera* camera = Camera::main(*w.scene);
  const Vec3 start = block->transform().position();
  const float depth = camera->worldToScreen(start, w.scene->screenSize()).z;
  const Vec3 out = w.outward(*block);
  w.input.pending.push_back(finger(InputEvent::Kind::FingerDown, w.dragPointFor(start, depth)));
  w.loop->runFrames(45);  // the hold that picks the block up
  blockController* bc = block->get<blockController>();
  const uint64_t stepsBefore = w.loop->physicsSteps();
  long long frame = 0, heldFrames = 0;
  for (auto _ : state) {
    const float phase = float(frame % 120) / 120.0f;  // two seconds a swing
    const float triangle = phase < 0.5f ? phase * 2 : 2 - phase * 2;
    const float distance = 1.0f + 1.5f * triangle;
    w.input.pending.push_back(finger(InputEvent::Kind::FingerMove, w.dragPointFor(start + out * distance, depth)));
    w.loop->runFrame();
    ++frame;
    heldFrames += held && bc->pickedUp;
  }
  state.counters["held_share"] = double(heldFrames) / double(std::max<long long>(frame, 1));
  state.counters["physics_ticks_per_frame"] = double(w.loop->physicsSteps() - stepsBefore) / double(std::max<long long>(frame, 1));
  state.counters["blocks"] = double(w.gc->allBlocks.size());
}
BENCHMARK(BM_TowerFrameWhileDragging)->Arg(10)->Arg(26)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
