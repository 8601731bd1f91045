// One headless frame of the path game (behaviours, the slide, tiles turning, the trail,
// building what is drawn), for docs/PERFORMANCE.md:
//   bench/bench_frame_path [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_platform.h"
#include "scenes/all_scenes.h"
#include "path/controls.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/platform_services.h"
#include "path/map_generator.h"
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

template <class T>
T* findComponent(Scene& scene) {
  for (GameObject* o : scene.objects())
    if (T* found = o->get<T>()) return found;
  return nullptr;
}

struct PathWorld {
  explicit PathWorld(int32_t level) {
    services.store.setInt("LVL", level);
    resetOverlayScene();
    registerAllScenes(registry);
    scene = registry.load("path", SceneSettings{"path", 1080, 1920});
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    loop->setRenderer(&renderer);
    generator = findComponent<mapGenerator>(*scene);
    ball = findComponent<controls>(*scene);
    waitForLevel();
  }
  ~PathWorld() {
    loop.reset();
    scene.reset();
    resetOverlayScene();
  }
  bool ready() const {
    return generator && ball && !generator->generating() && generator->player && !ball->sliding() &&
           ball->canMove && !generator->levelCompleted();
  }
  void waitForLevel() {
    for (int i = 0; i < 600 && !ready(); ++i) loop->runFrame();
  }
  // Starts a slide in a direction that leads somewhere; false when the ball is boxed in.
  bool startSlide() {
    const Vec3 at = generator->player->transform().position();
    const int32_t x = int32_t(at.x + 0.5f), z = int32_t(at.z + 0.5f);
    for (int k = 0; k < 4; ++k) {
      const int32_t d = (next++ + k) % 4;
      const POS n = neighbourOf(x, z, Direction(d));
      if (generator->IsPathPosition(n.x, n.z)) {
        ball->Move(d);
        return ball->sliding();
      }
    }
    return false;
  }

  BenchPlatform services;
  SceneRegistry registry;
  std::unique_ptr<Scene> scene;
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  HeadlessRenderer renderer;
  std::unique_ptr<FrameLoop> loop;
  mapGenerator* generator = nullptr;
  controls* ball = nullptr;
  int next = 0;
};

// Frames while the ball slides over the grid, tiles turning under it; between slides (not
// timed) the next one starts, and a finished level gives way to the next.
// state.range(0): the level, 1 (the smallest grid) or 60 (the largest).
void BM_PathFrameWhileSliding(benchmark::State& state) {
  PathWorld w(int32_t(state.range(0)));
  if (!w.ready()) {
    state.SkipWithError("the level did not get ready");
    return;
  }
  for (auto _ : state) {
    if (!w.ball->sliding()) {
      state.PauseTiming();
      if (w.generator->levelCompleted()) w.generator->GoToNextLevel();
      w.waitForLevel();
      if (!w.startSlide()) {
        w.generator->RepeatLevel();
        w.waitForLevel();
        w.startSlide();
      }
      state.ResumeTiming();
    }
    w.loop->runFrame();
  }
  state.counters["cells"] = double(w.generator->allPos.size());
}
BENCHMARK(BM_PathFrameWhileSliding)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

// The ball at rest: behaviours run, nothing moves, nothing new is built.
void BM_PathFrameAtRest(benchmark::State& state) {
  PathWorld w(int32_t(state.range(0)));
  w.loop->runFrames(120);
  for (auto _ : state) w.loop->runFrame();
}
BENCHMARK(BM_PathFrameAtRest)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
