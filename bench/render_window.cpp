// Figures of the real window under Xvfb (Mesa's software OpenGL), for docs/PERFORMANCE.md:
//  1. the OpenGL frame of the demo scene's tower at 720 x 1280 with shadow maps of several
//     sizes (wall time and CPU time of all threads, driver included);
//  2. the CPU the real program uses over 10 seconds on screens where nothing moves, and on
//     the moving demo;
//  3. start-up to the first drawn frame, with the window and headless.
// Run it from the build directory: bench/bench_render_window [path/to/teeterglide]
// Without a display it starts itself again under xvfb-run.
#include <SDL.h>
#include <epoxy/gl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/platform_services.h"
#include "platform/render/gl_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"
#include "platform/window/sdl_window.h"

using namespace tg;

namespace {

// The process clock adds up the time of every thread, so work the driver does on its own threads
// counts too, and a difference can exceed the wall time. Child processes are not in it, which is
// why idleCpu reads their ticks from /proc.
double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Read from a monotonic clock, so setting the system time cannot bend a measurement. Only the
// difference of two readings means anything.
double wallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Loads a new scene and sets up a new renderer on the shared window for each call, so one group of
// settings inherits nothing from the group before. The scene takes the drawable size, which may
// differ from the size asked for.
void glFrames(SdlWindow& window, const GlRendererSettings& rendering, const char* label) {
  MemoryPreferenceStore store;
  UtcClock utc;
  Random random(1);
  RecordingLinkOpener links;
  FixedReachability reach;
  Settings settings;
  PlatformServices& p = platform();
  p = PlatformServices{&store, &utc, &random, &links, &reach, &settings};

  SceneRegistry registry;
  registerAllScenes(registry);
  const Vec2 d = window.drawableSize();
  auto scene = registry.load("demo-still", SceneSettings{"demo-still", int(d.x), int(d.y)});
  GlRenderer renderer(rendering);
  std::string error;
  if (!renderer.initialise(&error)) {
    std::printf("renderer: %s\n", error.c_str());
    return;
  }
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  FrameLoop loop(*scene, clock, input);
  loop.setRenderer(&renderer);
  auto frame = [&] {
    // Nothing moves in this scene, so without invalidating, the renderer could skip the drawing
    // that is to be timed.
    renderer.invalidate();
    loop.runFrame();
    // OpenGL may queue commands and return early; glFinish blocks until they are carried out, so
    // the time covers the drawing itself and not just handing it over.
    glFinish();
    window.present();
  };
  // Ten frames outside the timing take the one-off costs, such as compiling shaders and making
  // render targets.
  for (int i = 0; i < 10; ++i) frame();
  const int n = 40;
  const double w0 = wallSeconds(), c0 = processCpuSeconds();
  for (int i = 0; i < n; ++i) frame();
  const double w1 = wallSeconds(), c1 = processCpuSeconds();
  // Totals in seconds become milliseconds a frame: 2 s over the 40 frames gives 2 * 1000 / 40 = 50
  // ms.
  std::printf("  %-44s %6.1f ms wall, %6.1f ms CPU (all threads) per frame\n", label, (w1 - w0) * 1000 / n,
              (c1 - c0) * 1000 / n);
  platform() = PlatformServices{};
}

// User plus system CPU time of another process in clock ticks, summed over its threads, or -1 when
// the stat line is missing or too short.
long long ticksOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or a ')', so splitting
  // starts after the last one.
  const auto close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> f;
  // Skips the ')' and the space after it, so f[0] is the third field of the line, and fields 14
  // and 15 land in f[11] and f[12].
  size_t i = close + 2;
  while (i < s.size()) {
    const size_t j = s.find(' ', i);
    f.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  if (f.size() < 13) return -1;
  return std::stoll(f[11]) + std::stoll(f[12]);  // utime + stime
}

// Starts a program without waiting for it; the caller must reap the returned pid with waitpid.
// execv does not search PATH, so args[0] has to be a path to the file.
pid_t spawn(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves without flushing the output buffers copied from
    // the parent, which would otherwise print its text twice.
    _exit(127);
  }
  return pid;
}

// CPU share from the growth in ticks: at 100 ticks a second, 50 ticks are 0.5 s, which over 10 s
// makes 5% of one core.
void idleCpu(const std::string& binary, const std::string& dataDir, const char* game) {
  const pid_t pid = spawn({binary, "--game", game, "--data-dir", dataDir});
  std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and the first frames
  const long long t0 = ticksOf(pid);
  const double w0 = wallSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const long long t1 = ticksOf(pid);
  const double w1 = wallSeconds();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  const double cpu = double(t1 - t0) / double(sysconf(_SC_CLK_TCK));
  std::printf("  %-12s %5.2f%% of one core over %.1f s\n", game, 100 * cpu / (w1 - w0), w1 - w0);
}

// Covers process creation, the run and its shutdown. The arguments must make the program end by
// itself, as --frames 1 does, or waitpid blocks for good.
double timeToExit(const std::vector<std::string>& args) {
  const double w0 = wallSeconds();
  const pid_t pid = spawn(args);
  int status = 0;
  waitpid(pid, &status, 0);
  return wallSeconds() - w0;
}

// The two kinds take turns, so a drift in machine load touches both. After sorting five times,
// index 2 is the median and 0 the best; another number of runs needs another median index.
void startUp(const std::string& binary, const std::string& dataDir) {
  std::vector<double> windowed, headless;
  const std::string shot = dataDir + "/first.png";
  for (int i = 0; i < 5; ++i) {
    windowed.push_back(timeToExit({binary, "--game", "demo", "--frames", "1", "--screenshot", shot, "--data-dir", dataDir}));
    headless.push_back(timeToExit({binary, "--headless", "--game", "demo", "--frames", "1", "--data-dir", dataDir}));
  }
  std::sort(windowed.begin(), windowed.end());
  std::sort(headless.begin(), headless.end());
  std::printf("  window, demo, to the first frame written as PNG: median %.0f ms (best %.0f)\n", windowed[2] * 1000,
              windowed[0] * 1000);
  std::printf("  headless, demo, one frame: median %.0f ms (best %.0f)\n", headless[2] * 1000, headless[0] * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  tg::bench::ensureDisplay(argc, argv);
  // Set before any child is started, since the spawned programs inherit the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  // A first argument starting with '-' is an option, not a path. The default is then found two
  // levels up: build/bench/bench_render_window leads to build/teeterglide.
  const std::string binary = argc > 1 && argv[1][0] != '-' ? argv[1] : (self.parent_path().parent_path() / "teeterglide").string();
  // The process id in the name keeps runs going on at the same time out of each other's data.
  const std::string dataDir = (std::filesystem::temp_directory_path() / ("tg-bench-window-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dataDir);

  std::printf("OpenGL frame of the demo tower (78 boxes and a ground), 720 x 1280, forced redraw:\n");
  {
    WindowSettings ws;
    ws.widthPixels = 720;
    ws.heightPixels = 1280;
    // With vsync on, presenting could wait for the display's refresh and that wait would count as
    // frame time.
    ws.vsync = false;
    std::string error;
    auto window = SdlWindow::open(ws, &error);
    if (!window) {
      std::printf("  no window: %s\n", error.c_str());
    } else {
      std::printf("  driver: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
      // Everything the renderer offers, then each effect alone on the plain picture, so the
      // cost of each one can be read off against the plain one.
      for (int size : {0, 1024, 2048}) {
        GlRendererSettings all;
        all.shadowMapSizePixels = size;
        const std::string label = "all effects, shadow map " + std::to_string(size);
        glFrames(*window, all, label.c_str());
      }
      // The shadow map size is not set here, so these runs use the default of GlRendererSettings;
      // the 2048 in the label is plain text and has to be kept in step with it.
      GlRendererSettings plain;
      plain.antiAliasingSamples = 0;
      plain.softShadows = false;
      plain.distanceFog = false;
      plain.edgeBevels = false;
      plain.roundParticles = false;
      glFrames(*window, plain, "plain (no effects), shadow map 2048");
      const struct {
        const char* label;
        void (*apply)(GlRendererSettings&);
      } effects[] = {
          {"plain + 4x multisampling", [](GlRendererSettings& s) { s.antiAliasingSamples = 4; }},
          {"plain + soft shadows (8 filtered taps)", [](GlRendererSettings& s) { s.softShadows = true; }},
          {"plain + distance fog", [](GlRendererSettings& s) { s.distanceFog = true; }},
          {"plain + bevelled box edges", [](GlRendererSettings& s) { s.edgeBevels = true; }},
      };
      for (const auto& e : effects) {
        // Each effect is applied to a fresh copy of the plain settings, so the effects do not add
        // up from one row to the next.
        GlRendererSettings s = plain;
        e.apply(s);
        glFrames(*window, s, e.label);
      }
    }
  }
  if (argc > 1 && std::string(argv[argc - 1]) == "--gl-only") return 0;
  std::printf("CPU of the program over 10 seconds (window 540 x 960):\n");
  for (const char* game : {"launcher", "conventions", "demo-still", "demo"}) idleCpu(binary, dataDir, game);
  std::printf("Start-up:\n");
  startUp(binary, dataDir);
  std::filesystem::remove_all(dataDir);
  return 0;
}
