// The cost of making a path level, for docs/PERFORMANCE.md:
//   bench/bench_path_generate [--benchmark_filter=...]
// - the generation alone (walks and the acceptance loop, no objects), as the level set-up
//   runs it: BM_PathGenerateGrid;
// - the whole level set-up in the real scene (GenerateNewMap: the old level's objects gone,
//   the new walls, tiles, floor, ball and markers made): BM_PathGenerateNewMap;
// - the scene's start at a stored level, which first makes the earlier levels unseen (up to
//   1,000 of them) so that a level is the same however it is reached: BM_PathSceneStartAtLevel.
// The counter "runs" is the mean number of generation runs the acceptance loop needed.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_platform.h"
#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/platform_services.h"
#include "path/map_generator.h"
#include "services/preference_keys.h"
#include "platform/render/headless_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {
namespace {

using bench::BenchPlatform;

// "LVL" for a grid: 1 gives 10 x 8, 60 gives 16 x 15.
void BM_PathGenerateGrid(benchmark::State& state) {
  BenchPlatform services;
  services.store.setInt(keys::kLevel, int32_t(state.range(0)));
  Scene scene;
  GameObject& o = scene.create("Map generator");
  o.setTag("mapGenerator");
  mapGenerator& gen = o.add<mapGenerator>();  // no templates: the walk and the loop alone
  gen.useAds = false;
  scene.finishBuild();
  int64_t runs = 0;
  for (auto _ : state) {
    gen.GenerateNewMap();
    runs += gen.generationRuns();
  }
  state.counters["runs"] = benchmark::Counter(double(runs) / double(state.iterations()));
  state.counters["cells"] = double(gen.allPos.size());
}
BENCHMARK(BM_PathGenerateGrid)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_PathGenerateNewMap(benchmark::State& state) {
  BenchPlatform services;
  services.store.setInt(keys::kLevel, int32_t(state.range(0)));
  resetOverlayScene();
  SceneRegistry registry;
  registerAllScenes(registry);
  std::unique_ptr<Scene> scene = registry.load("path", SceneSettings{"path", 1080, 1920});
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  HeadlessRenderer renderer;
  auto loop = std::make_unique<FrameLoop>(*scene, clock, input);
  loop->setRenderer(&renderer);
  mapGenerator* gen = scene->findByTag("mapGenerator")->get<mapGenerator>();
  gen->useAds = false;
  loop->runFrames(3);
  int64_t runs = 0;
  for (auto _ : state) {
    gen->GenerateNewMap();
    runs += gen->generationRuns();
    state.PauseTiming();
    loop->runFrame();  // the old level's objects leave at the end of the frame (not timed)
    state.ResumeTiming();
  }
  state.counters["runs"] = benchmark::Counter(double(runs) / double(state.iterations()));
  state.counters["objects"] = double(scene->objectCount());
  loop.reset();
  scene.reset();
  resetOverlayScene();
}
BENCHMARK(BM_PathGenerateNewMap)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

// The scene built and its first frame run with "LVL" stored.
void BM_PathSceneStartAtLevel(benchmark::State& state) {
  BenchPlatform services;
  SceneRegistry registry;
  registerAllScenes(registry);
  for (auto _ : state) {
    state.PauseTiming();
    services.store.setInt(keys::kLevel, int32_t(state.range(0)));
    resetOverlayScene();
    state.ResumeTiming();
    ManualFrameClock clock(1.0 / 60.0);
    NoInput input;
    HeadlessRenderer renderer;
    std::unique_ptr<Scene> scene = registry.load("path", SceneSettings{"path", 1080, 1920});
    scene->findByTag("mapGenerator")->get<mapGenerator>()->useAds = false;
    FrameLoop loop(*scene, clock, input);
    loop.setRenderer(&renderer);
    loop.runFrame();
    benchmark::DoNotOptimize(renderer.framesBuilt());
  }
  resetOverlayScene();
}
BENCHMARK(BM_PathSceneStartAtLevel)->Arg(1)->Arg(61)->Arg(1001)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
