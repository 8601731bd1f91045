// The physics cost of whole tower matches played by the autoplayer (seat 1) and the computer
// (seat 2) at 26 floors, through the real frame loop at 1/60 s a frame: the CPU time spent in
// the physics phase (and in whole frames) per real second of play, in percent of one core,
// averaged over each match, for docs/PERFORMANCE.md:
//   bench/bench_frame_tower_match [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <time.h>

#include "bench/bench_platform.h"
#include "services/core.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"
#include "tower/tower_autoplayer.h"
#include "scenes/tower/tower_rig.h"
#include "tower/game_config.h"

namespace tg {
namespace {

using bench::BenchPlatform;

// CPU time of this thread, which runs the frame and the physics: a loaded machine does not
// inflate it the way it stretches wall time.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// state.range(0): the seed of the match's random draws.
void BM_AutoplayedMatchPhysics(benchmark::State& state) {
  constexpr int kMaxFrames = 60 * 60 * 20;  // 20 minutes of play at most
  double physicsSeconds = 0, frameSeconds = 0;
  long long frames = 0;
  int turns = 0;
  double gameSeconds = 0;
  for (auto _ : state) {
    BenchPlatform services(uint64_t(state.range(0)));
    Core::resetForTests();
    MatchSetup::Config = gameConfig{};
    MatchSetup::Config = gameConfig{};
    MatchSetup::Config.initFloors = 26;
    MatchSetup::Config.players = 1;
    MatchSetup::Config.playAlone = false;  // seat 2 is the computer
    Scene scene(SceneSettings{"tower-match", 1080, 1920});
    TowerRigSettings rigSettings;
    rigSettings.useAds = false;
    rigSettings.withSounds = false;
    gameController& gc = *buildTowerRig(scene, rigSettings).controller;
    scene.create("Autoplayer").add<TowerAutoplayer>();
    scene.finishBuild();
    ManualFrameClock clock(1.0 / 60.0);
    NoInput none;
    FrameLoop loop(scene, clock, none);
    loop.setUseOverlay(false);
    loop.runFrames(2);
    gc.InitNewGame();
    double phaseStart = 0;
    bool inPhysics = false;
    loop.phaseObserver = [&](FramePhase phase) {
      const double now = threadCpuSeconds();
      if (inPhysics) physicsSeconds += now - phaseStart;
      inPhysics = phase == FramePhase::Physics;
      phaseStart = now;
    };
    const double gameStart = scene.time().gameSeconds;
    const double started = threadCpuSeconds();
    int frame = 0;
    while (gc.gameStatus == GameStatus::Playing && frame < kMaxFrames) {
      loop.runFrame();
      ++frame;
    }
    frameSeconds += threadCpuSeconds() - started;
    frames += frame;
    turns += gc.blocksDiscard;
    gameSeconds += scene.time().gameSeconds - gameStart;
    gc.AbandonMatch();
    MatchSetup::Config = gameConfig{};
  }
  const double playedSeconds = double(frames) / 60.0;
  state.counters["played_s"] = playedSeconds;
  state.counters["game_s"] = gameSeconds;
  state.counters["turns"] = turns;
  state.counters["physics_pct_core"] = 100.0 * physicsSeconds / playedSeconds;
  state.counters["frame_pct_core"] = 100.0 * frameSeconds / playedSeconds;
}
BENCHMARK(BM_AutoplayedMatchPhysics)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
