// Rebuilding the resting tower, as the setup screen does on every change of mode, floors or
// design: the old blocks destroyed, 26 floors (78 blocks, six faces each) copied from the
// template, and the frame after it, in which the old ones leave and the new ones enter the
// physics world. Goal: well under a frame (16 ms), so a press on the setup screen never
// stalls the picture.
//   build/bench/bench_tower_rebuild --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "bench/bench_platform.h"
#include "services/core.h"
#include "platform/core/frame_loop.h"
#include "platform/core/platform_services.h"
#include "platform/core/scripted_input.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"
#include "scenes/tower/tower_scene.h"
#include "tower/game_config.h"

namespace {

using namespace tg;

using bench::BenchPlatform;

struct TowerSceneRun {
  BenchPlatform services;
  ScriptedInput input;
  ManualFrameClock clock{1.0 / 60};
  Scene scene{SceneSettings{"tower", 1080, 1920}};
  std::unique_ptr<FrameLoop> loop;
  gameController* gc = nullptr;
  interfaceController* ui = nullptr;

  TowerSceneRun() {
    buildTowerScene(scene);
    scene.finishBuild();
    gc = scene.findByTag("GameController")->get<gameController>();
    ui = scene.findByTag("interfaceController")->get<interfaceController>();
    gc->useAds = false;
    loop = std::make_unique<FrameLoop>(scene, clock, input);
    loop->setUseOverlay(false);
    loop->runFrames(30);
  }
  ~TowerSceneRun() { loop.reset(); }
  void rebuild(int floors) {
    MatchSetup::Config.initFloors = floors;
    gc->RefreshInitialScene(ui->blocksMatF1[1], ui->blocksMatF2[1], ui->blocksMatF3[1]);
  }
};

// The rebuild call alone.
void BM_RebuildCall(benchmark::State& state) {
  TowerSceneRun run;
  for (auto _ : state) {
    run.rebuild(int(state.range(0)));
    state.PauseTiming();
    run.loop->runFrames(2);
    state.ResumeTiming();
  }
  state.counters["blocks"] = double(run.gc->allBlocks.size());
}
BENCHMARK(BM_RebuildCall)->Arg(12)->Arg(26)->Unit(benchmark::kMillisecond);

// A setup change (the design arrows, here) and the frame after it: what the player waits
// for between the press and the next picture. The new tower starts asleep.
void BM_SetupChangeAndNextFrame(benchmark::State& state) {
  TowerSceneRun run;
  MatchSetup::Config.initFloors = int(state.range(0));
  int step = 1;
  for (auto _ : state) {
    run.ui->setDesign(step);
    step = -step;
    run.loop->runFrame();
    state.PauseTiming();
    run.loop->runFrames(1);
    state.ResumeTiming();
  }
  state.counters["blocks"] = double(run.gc->allBlocks.size());
}
BENCHMARK(BM_SetupChangeAndNextFrame)->Arg(12)->Arg(26)->Unit(benchmark::kMillisecond);

// The same frame when the new tower's bodies start awake, for comparison.
void BM_RebuildAwakeAndNextFrame(benchmark::State& state) {
  TowerSceneRun run;
  for (auto _ : state) {
    run.rebuild(int(state.range(0)));
    run.loop->runFrame();
    state.PauseTiming();
    run.loop->runFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildAwakeAndNextFrame)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
