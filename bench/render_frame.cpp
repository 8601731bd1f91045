// Our own cost of a frame, outside any OpenGL driver: the demo scene's 26-floor tower (78
// boxes and a ground, physics at rest) run headless, building what is drawn every frame.
//   bench_render_frame [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "bench/bench_platform.h"
#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/platform_services.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {
namespace {

using bench::BenchPlatform;

struct DemoWorld {
  explicit DemoWorld(const char* name) {
    resetOverlayScene();
    registerAllScenes(registry);
    scene = registry.load(name, SceneSettings{name, 1080, 1920});
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    renderer.setAlwaysBuild(true);
    loop->setRenderer(&renderer);
    loop->runFrames(120);  // two seconds: the tower settles and sleeps
  }
  SceneRegistry registry;
  std::unique_ptr<Scene> scene;
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  HeadlessRenderer renderer;
  std::unique_ptr<FrameLoop> loop;
};

BenchPlatform& benchPlatform() {
  static BenchPlatform p;
  return p;
}

// A whole frame of the running demo: behaviours, physics at rest, the moving ball, trail and
// bursts, and building what is drawn.
void BM_DemoFrameHeadless(benchmark::State& state) {
  benchPlatform();
  DemoWorld w("demo");
  for (auto _ : state) w.loop->runFrame();
  state.counters["drawn"] = double(w.renderer.lastFrame().opaque.size() + w.renderer.lastFrame().transparent.size());
}
BENCHMARK(BM_DemoFrameHeadless)->Unit(benchmark::kMicrosecond);

// Only building what is drawn (camera, culling, drawn flags, sorting, effects).
void BM_BuildRenderFrame(benchmark::State& state) {
  benchPlatform();
  DemoWorld w("demo");
  RenderFrame frame;
  for (auto _ : state) {
    w.scene->markChanged();
    buildRenderFrame(*w.scene, frame);
    benchmark::DoNotOptimize(frame.opaque.data());
  }
  state.counters["opaque"] = double(frame.opaque.size());
}
BENCHMARK(BM_BuildRenderFrame)->Unit(benchmark::kMicrosecond);

// The paused demo: nothing changes, so nothing is built.
void BM_StillDemoFrameHeadless(benchmark::State& state) {
  benchPlatform();
  DemoWorld w("demo-still");
  w.renderer.setAlwaysBuild(false);
  for (auto _ : state) w.loop->runFrame();
}
BENCHMARK(BM_StillDemoFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
