// Start-up to the first frame, for docs/PERFORMANCE.md:
//  - in the process: building a game's scene and running its first frame (headless drawing);
//  - the real program, headless: start to exit after frame 1, on a new and on an existing store;
//  - the real program with its window under a private Xvfb (Mesa's software OpenGL), when
//    Xvfb is installed: start to exit after the first drawn frame.
//   bench/bench_startup [--benchmark_filter=...]   (from the build folder)
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/virtual_display.h"
#include "bench/bench_platform.h"
#include "platform/ads/sandbox_ad_networks.h"
#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/platform_services.h"
#include "platform/render/headless_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string& programPath() {
  static std::string path;
  return path;
}

namespace {

using bench::BenchPlatform;

const char* const kGames[] = {"launcher", "tower", "path"};

// The scene built and its first frame run, as the program does after opening the store.
void BM_FirstFrameInProcess(benchmark::State& state) {
  const char* game = kGames[state.range(0)];
  state.SetLabel(game);
  BenchPlatform services;
  SceneRegistry registry;
  registerAllScenes(registry);
  installSandboxAdNetworksIfMissing(services.settings);
  for (auto _ : state) {
    resetOverlayScene();
    ManualFrameClock clock(1.0 / 60.0);
    NoInput input;
    HeadlessRenderer renderer;
    std::unique_ptr<Scene> scene = registry.load(game, SceneSettings{game, 1080, 1920});
    FrameLoop loop(*scene, clock, input);
    loop.setRenderer(&renderer);
    loop.runFrame();
    benchmark::DoNotOptimize(renderer.framesBuilt());
  }
  uninstallAdNetworks();
  resetOverlayScene();
}
BENCHMARK(BM_FirstFrameInProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Runs the program to its exit; false when it failed.
bool runToExit(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
  const pid_t child = fork();
  if (child == 0) {
    for (const std::string& assignment : environment) putenv(const_cast<char*>(assignment.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("tg-bench-startup-" + std::to_string(getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// state.range(1): 0 a new store every run, 1 the store of the last run.
void BM_ProgramHeadless(benchmark::State& state) {
  const char* game = kGames[state.range(0)];
  const bool existing = state.range(1) == 1;
  state.SetLabel(std::string(game) + (existing ? ", existing store" : ", new store"));
  TempFolder folder;
  const std::string dir = (folder.path / "data").string();
  if (existing && !runToExit({programPath(), "--headless", "--game", game, "--frames", "1", "--data-dir", dir})) {
    state.SkipWithError("the program failed");
    return;
  }
  for (auto _ : state) {
    if (!existing) {
      state.PauseTiming();
      fs::remove_all(dir);
      state.ResumeTiming();
    }
    if (!runToExit({programPath(), "--headless", "--game", game, "--frames", "1", "--data-dir", dir})) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}
BENCHMARK(BM_ProgramHeadless)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

using test::VirtualDisplay;

void BM_ProgramWindow(benchmark::State& state) {
  const char* game = kGames[state.range(0)];
  state.SetLabel(std::string(game) + ", 720 x 1280, Mesa software OpenGL");
  static VirtualDisplay display("1280x1280x24");
  if (display.name().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  TempFolder folder;
  const std::string dir = (folder.path / "data").string();
  const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
                                        "SDL_VIDEODRIVER=x11"};
  const std::vector<std::string> args = {programPath(), "--game", game, "--frames", "1", "--data-dir", dir,
                                         "--set", "windowWidthPixels=720", "--set", "windowHeightPixels=1280"};
  if (!runToExit(args, env)) {
    state.SkipWithError("the program failed with its window");
    return;
  }
  for (auto _ : state) {
    if (!runToExit(args, env)) {
      state.SkipWithError("the program failed with its window");
      return;
    }
  }
}
BENCHMARK(BM_ProgramWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tg

int main(int argc, char** argv) {
  // The program sits beside the bench folder: build/bench/bench_startup, build/teeterglide.
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  tg::programPath() = (self.parent_path().parent_path() / "teeterglide").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
