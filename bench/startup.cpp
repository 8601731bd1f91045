// Start-up to the first frame, for docs/PERFORMANCE.md:
//  - in the process: building a game's scene and running its first frame (headless drawing);
//  - the real program, headless: start to exit after frame 1, on a new and on an existing store;
//  - the real program with its window under a private Xvfb (Mesa's software OpenGL), when
//    Xvfb is installed: start to exit after the first drawn frame, beside a bare window
//    (bench/bare_window.cpp: the window, the context, the shaders and one bare frame), to its
//    exit and to the first frame shown (the "shown_ms" counter: the line the program prints
//    with --say-first-frame); run to frame 2, also to the first frame shown with the samples
//    (the "settled_ms" counter; the first frame is drawn at one sample a pixel).
// Wall time on a shared machine moves with the load; each run's CPU time (all its threads,
// from wait4) is reported beside it as the "cpu_ms" counter.
//   bench/bench_startup [--benchmark_filter=...]   (from the build folder)
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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

std::string& barePath() {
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

// CPU seconds (user and system, every thread) of the children that ran to their exit.
double& childCpuSeconds() {
  static double seconds = 0;
  return seconds;
}

// Seconds from the start of each run to its "first frame shown" line, summed.
double& childShownSeconds() {
  static double seconds = 0;
  return seconds;
}

// The same to its "settled frame shown" line.
double& childSettledSeconds() {
  static double seconds = 0;
  return seconds;
}

double nowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the program to its exit; false when it failed. With `watchShown` its standard output
// is read for the line it prints once its first frame is shown ("first frame shown"), and
// the time to it is added to childShownSeconds(); with `watchSettled` also the line it prints
// once a frame with the samples is shown, added to childSettledSeconds().
bool runToExit(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
               bool watchShown = false, bool watchSettled = false) {
  int fds[2] = {-1, -1};
  if (watchShown && pipe(fds) != 0) return false;
  const double started = nowSeconds();
  const pid_t child = fork();
  if (child == 0) {
    for (const std::string& assignment : environment) putenv(const_cast<char*>(assignment.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    if (watchShown) {
      close(fds[0]);
      if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(126);
      close(fds[1]);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  bool shown = !watchShown, settled = !watchSettled;
  if (watchShown) {
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
      out.append(buffer, size_t(n));
      if (!shown && out.find("first frame shown\n") != std::string::npos) {
        shown = true;
        childShownSeconds() += nowSeconds() - started;
      }
      if (!settled && out.find("settled frame shown\n") != std::string::npos) {
        settled = true;
        childSettledSeconds() += nowSeconds() - started;
      }
    }
    close(fds[0]);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  childCpuSeconds() += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return shown && settled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The mean CPU of the timed runs, in milliseconds.
void reportChildCpu(benchmark::State& state, double before) {
  state.counters["cpu_ms"] = 1000 * (childCpuSeconds() - before) / double(std::max<int64_t>(state.iterations(), 1));
}

// The mean time to the first frame shown of the timed runs, in milliseconds.
void reportChildShown(benchmark::State& state, double before) {
  state.counters["shown_ms"] =
      1000 * (childShownSeconds() - before) / double(std::max<int64_t>(state.iterations(), 1));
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
  const double cpuBefore = childCpuSeconds();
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
  reportChildCpu(state, cpuBefore);
}
BENCHMARK(BM_ProgramHeadless)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

using test::VirtualDisplay;

// state.range(1): the frames to run, 1, or 2 to see the settled frame too (the first is
// shown at one sample a pixel, the second with the samples: the "settled_ms" counter).
void BM_ProgramWindow(benchmark::State& state) {
  const char* game = kGames[state.range(0)];
  const bool settle = state.range(1) == 2;
  state.SetLabel(std::string(game) + ", 720 x 1280, Mesa software OpenGL" + (settle ? ", to frame 2" : ""));
  static VirtualDisplay display("1280x1280x24");
  if (display.name().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  TempFolder folder;
  const std::string dir = (folder.path / "data").string();
  const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
                                        "SDL_VIDEODRIVER=x11"};
  const std::vector<std::string> args = {programPath(), "--game", game, "--frames", settle ? "2" : "1",
                                         "--data-dir", dir, "--say-first-frame", "--set", "windowWidthPixels=720",
                                         "--set", "windowHeightPixels=1280"};
  if (!runToExit(args, env, true, settle)) {
    state.SkipWithError("the program failed with its window");
    return;
  }
  const double cpuBefore = childCpuSeconds(), shownBefore = childShownSeconds(),
               settledBefore = childSettledSeconds();
  for (auto _ : state) {
    if (!runToExit(args, env, true, settle)) {
      state.SkipWithError("the program failed with its window");
      return;
    }
  }
  reportChildCpu(state, cpuBefore);
  reportChildShown(state, shownBefore);
  if (settle)
    state.counters["settled_ms"] =
        1000 * (childSettledSeconds() - settledBefore) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_ProgramWindow)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The yardstick: a window, its context, the renderer's shaders and one bare frame shown.
void BM_BareWindow(benchmark::State& state) {
  state.SetLabel("720 x 1280, Mesa software OpenGL");
  static VirtualDisplay display("1280x1280x24");
  if (display.name().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
                                        "SDL_VIDEODRIVER=x11"};
  const std::vector<std::string> args = {barePath(), "720x1280"};
  if (!runToExit(args, env, true)) {
    state.SkipWithError("the bare window failed");
    return;
  }
  const double cpuBefore = childCpuSeconds(), shownBefore = childShownSeconds();
  for (auto _ : state) {
    if (!runToExit(args, env, true)) {
      state.SkipWithError("the bare window failed");
      return;
    }
  }
  reportChildCpu(state, cpuBefore);
  reportChildShown(state, shownBefore);
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tg

int main(int argc, char** argv) {
  // The program sits beside the bench folder: build/bench/bench_startup, build/teeterglide.
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  tg::programPath() = (self.parent_path().parent_path() / "teeterglide").string();
  tg::barePath() = (self.parent_path() / "bench_bare_window").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
