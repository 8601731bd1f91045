// The CPU every screen of the program costs while nobody touches it, in the real window
// under Xvfb (Mesa's software OpenGL), portrait and landscape, for docs/PERFORMANCE.md:
// the launcher, the tower's setup screen (its promotion carousel playing), a tower match in
// Classic and in Boom (the tower asleep), the match paused, the finish screen once its count
// is over, the tutorial, a path level and the path's completion panel (carousel playing).
// Each screen is reached with taps at 60 frames a second of stepped time, then run in real
// time, paced as the program paces itself, with a sound device open as the program has one
// (SDL's dummy driver), and measured: CPU of the whole process (the
// driver's threads included) over a fixed number of seconds, frames drawn, and the longest
// frame of the game thread (a stall shows there), and the pixels a drawn frame redrew on
// average (of the 3-D picture, and of the picture shown with its interface).
//   bench/bench_render_screens [--seconds S] [--settle S] [--size WxH]... [--only NAME]...
//                              [--set NAME=VALUE]... [--pictures DIR]
// --pictures writes each screen as drawn once it is reached (stepped time, so every run
// draws the same picture), to compare the look of two builds, and after the measured
// seconds what the window shows, checked against the same frame drawn whole.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "bench/bench_window.h"
#include "path/map_generator.h"
#include "platform/audio/audio_output.h"
#include "path/path_tags.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/overlay.h"
#include "platform/core/scene_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/headless_renderer.h"
#include "platform/sys/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"
#include "scenes/all_scenes.h"
#include "scenes/launcher/game_pictures.h"
#include "services/core.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "tower/game_config.h"
#include "tower/game_controller.h"

namespace tg {
namespace {

struct Options {
  double seconds = 10;
  double settleSeconds = 3;
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::string> only;
  std::vector<std::pair<std::string, std::string>> settings;
  std::string pictures;
  std::string program;  // draws the launcher's game pictures
};

using ScreenRun = bench::SceneRun;

struct Screen {
  const char* name;
  const char* scene;
  bool tutorialDone;
  // Taps and waits from the scene's start to the screen; false when it was not reached.
  std::function<bool(ScreenRun&)> reach;
};

bool startMatch(ScreenRun& r, bool classic) {
  r.frames(30);
  if (classic && !r.tap("Classic")) return false;
  if (!r.tap("Play alone") || !r.tap("Start")) return false;
  gameController* gc = r.tower();
  if (!gc || gc->gameStatus != GameStatus::Playing) return false;
  r.frames(120);  // the camera settles at its height
  r.untilAsleep();
  return true;
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"launcher", "launcher", true,
       [](ScreenRun& r) {
         // The game pictures are drawn by child runs of the program, in real time.
         r.frames(2);
         const double until = bench::wallSeconds() + 20;
         while (bench::wallSeconds() < until && !(GamePictures::get("tower") && GamePictures::get("path"))) {
           SDL_Delay(10);
           r.frames(1);
         }
         r.frames(60);  // faded in
         return true;
       }},
      {"tower-setup", "tower", true, [](ScreenRun& r) { r.frames(90); return true; }},
      {"tower-classic", "tower", true, [](ScreenRun& r) { return startMatch(r, true); }},
      {"tower-boom", "tower", true, [](ScreenRun& r) { return startMatch(r, false); }},
      {"tower-pause", "tower", true,
       [](ScreenRun& r) { return startMatch(r, false) && r.tap("Options") && (r.frames(30), true); }},
      {"tower-finish", "tower", true,
       [](ScreenRun& r) {
         if (!startMatch(r, true)) return false;
         r.tower()->GameOver();  // as if the tower had fallen
         r.frames(60 * 8);       // the count of the coins is over
         return true;
       }},
      {"tower-tutorial", "tower", false,
       [](ScreenRun& r) {
         r.frames(30);
         return r.tap("Play alone") && r.tap("Start") && (r.frames(60), true);
       }},
      {"path-level", "path", true, [](ScreenRun& r) { r.frames(120); return true; }},
      {"path-completed", "path-completed", true,
       [](ScreenRun& r) {
         mapGenerator* g = r.scene->findByTag(tags::kMapGenerator)->get<mapGenerator>();
         for (int i = 0; i < 60 * 60 && !g->levelCompleted(); ++i) r.frames(1);
         r.frames(120);  // the panel has come in
         return g->levelCompleted();
       }},
  };
  return all;
}

struct Figures {
  double cpuPercent = 0;
  double gameThreadPercent = 0;  // the thread running the frames, the driver's calls on it included
  double seconds = 0;
  long frames = 0, drawn = 0;
  double longestFrameMs = 0;
  long framesOver30Ms = 0;
  double scenePixels = 0, shownPixels = 0;  // redrawn, a drawn frame on average
  double logicPercent = 0;                  // the game thread before the render phase
};

// The program's frame loop in real time: present what was drawn, pace, idle when still.
Figures runRealTime(ScreenRun& r, SdlWindow& window, GlRenderer& gl, FramePacer& pacer, double seconds) {
  Figures f;
  const uint64_t drawnBefore = gl.framesDrawn();
  double logic = 0, phaseStart = 0;
  r.loop->phaseObserver = [&](FramePhase p) {
    if (p == FramePhase::Input) phaseStart = bench::threadCpuSeconds();
    if (p == FramePhase::Render) logic += bench::threadCpuSeconds() - phaseStart;
  };
  const double w0 = bench::wallSeconds(), c0 = bench::processCpuSeconds(), t0Cpu = bench::threadCpuSeconds();
  while (bench::wallSeconds() - w0 < seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) window.handleEvent(e);
    const double t0 = bench::wallSeconds();
    r.loop->runFrame();
    if (gl.drewLastCall()) {
      window.present(gl.lastChangedRects());
      f.scenePixels += double(gl.lastRedrawn().scenePixels);
      f.shownPixels += double(gl.lastRedrawn().shownPixels);
    }
    const double ms = (bench::wallSeconds() - t0) * 1000;
    f.longestFrameMs = std::max(f.longestFrameMs, ms);
    f.framesOver30Ms += ms > 30;
    ++f.frames;
    pacer.frameDone(gl.drewLastCall());
    pacer.waitForNextFrame([](int wait) { SDL_WaitEventTimeout(nullptr, wait); });
  }
  f.seconds = bench::wallSeconds() - w0;
  f.cpuPercent = 100 * (bench::processCpuSeconds() - c0) / f.seconds;
  f.gameThreadPercent = 100 * (bench::threadCpuSeconds() - t0Cpu) / f.seconds;
  f.logicPercent = 100 * logic / f.seconds;
  r.loop->phaseObserver = nullptr;
  f.drawn = long(gl.framesDrawn() - drawnBefore);
  if (f.drawn > 0) {
    f.scenePixels /= double(f.drawn);
    f.shownPixels /= double(f.drawn);
  }
  return f;
}

bool wanted(const Options& o, const char* name) {
  if (o.only.empty()) return true;
  for (const std::string& s : o.only)
    if (s == name) return true;
  return false;
}

void measure(const Options& o, const Settings& settings, const SceneRegistry& registry, int width, int height) {
  WindowSettings ws;
  ws.widthPixels = width;
  ws.heightPixels = height;
  std::string error;
  auto window = SdlWindow::open(ws, &error);
  if (!window) {
    std::printf("no window: %s\n", error.c_str());
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) window->handleEvent(e);
  const Vec2 d = window->drawableSize();
  std::printf("\nWindow %d x %d (%s), %.0f s a screen after %.0f s settling:\n", int(d.x), int(d.y),
              d.x > d.y ? "landscape" : "portrait", o.seconds, o.settleSeconds);
  std::printf("  %-16s %8s %8s %8s %8s %7s %7s %10s %6s %9s %9s %6s\n", "screen", "CPU %", "thread %", "logic %",
              "frames", "drawn", "per s", "longest ms", ">30ms", "3-D px", "shown px", "load");
  for (const Screen& s : screens()) {
    if (!wanted(o, s.name)) continue;
    GlRenderer gl(GlRendererSettings::from(settings));
    if (!gl.initialise(&error)) {
      std::printf("renderer: %s\n", error.c_str());
      return;
    }
    gl.setWindowKeepsPicture(window->presentsParts());
    ScreenRun run(registry, s.scene, d, s.tutorialDone);
    if (!s.reach(run)) {
      std::printf("  %-16s not reached\n", s.name);
      continue;
    }
    run.loop->setRenderer(&gl);
    gl.invalidate();
    if (!o.pictures.empty()) {
      run.frames(1);
      const std::string file = o.pictures + "/" + s.name + "-" + std::to_string(int(d.x)) + "x" + std::to_string(int(d.y)) + ".png";
      if (!writePng(readBackBuffer(int(d.x), int(d.y)), file, &error)) std::printf("  %s\n", error.c_str());
      window->present(gl.lastChangedRects());
    }
    run.clock.switchToRealTime();
    FramePacerSettings pacing;
    pacing.framesPerSecond = settings.frameRateCap;
    FramePacer pacer(pacing);
    runRealTime(run, *window, gl, pacer, o.settleSeconds);
    const Figures f = runRealTime(run, *window, gl, pacer, o.seconds);
    std::string kept;
    if (!o.pictures.empty()) {
      // What the window shows after the frames drawn in part, against the same frame drawn
      // whole: they must be the same picture.
      const ImageData shown = readBackBuffer(int(d.x), int(d.y));
      gl.invalidate();
      gl.render(*run.scene, &overlayScene());
      const ImageData whole = readBackBuffer(int(d.x), int(d.y));
      size_t differ = 0;
      for (size_t i = 0; i + 3 < shown.rgba.size() && i + 3 < whole.rgba.size(); i += 4)
        differ += shown.rgba[i] != whole.rgba[i] || shown.rgba[i + 1] != whole.rgba[i + 1] || shown.rgba[i + 2] != whole.rgba[i + 2];
      kept = differ == 0 ? "  shown = drawn whole" : "  shown differs from drawn whole in " + std::to_string(differ) + " pixels";
      const std::string base = o.pictures + "/" + s.name + "-" + std::to_string(int(d.x)) + "x" + std::to_string(int(d.y));
      if (!writePng(shown, base + "-shown.png", &error)) std::printf("  %s\n", error.c_str());
      window->present(gl.lastChangedRects());
    }
    std::printf("  %-16s %8.2f %8.2f %8.2f %8ld %7ld %7.1f %10.1f %6ld %9.0f %9.0f %6.1f\n", s.name, f.cpuPercent,
                f.gameThreadPercent, f.logicPercent, f.frames, f.drawn,
                double(f.drawn) / f.seconds, f.longestFrameMs, f.framesOver30Ms, f.scenePixels, f.shownPixels,
                bench::loadAverage());
    if (!kept.empty()) std::printf("%s\n", kept.c_str());
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace tg

int main(int argc, char** argv) {
  using namespace tg;
  bench::ensureDisplay(argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--seconds" && more) {
      o.seconds = std::atof(argv[++i]);
    } else if (a == "--settle" && more) {
      o.settleSeconds = std::atof(argv[++i]);
    } else if (a == "--size" && more) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2) o.sizes.emplace_back(w, h);
    } else if (a == "--only" && more) {
      o.only.emplace_back(argv[++i]);
    } else if (a == "--set" && more) {
      const std::string kv = argv[++i];
      const size_t eq = kv.find('=');
      if (eq != std::string::npos) o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--pictures" && more) {
      o.pictures = argv[++i];
      std::filesystem::create_directories(o.pictures);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (o.sizes.empty()) o.sizes = {{540, 960}, {960, 540}};
  Settings settings;
  for (const auto& [name, value] : o.settings) {
    std::string error;
    if (!applySetting(settings, name, value, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  GamePictures::setProgram((self.parent_path().parent_path() / "teeterglide").string());
  SceneRegistry registry;
  registerAllScenes(registry);
  // A sound device as the program opens one (SDL's dummy driver here): songs are made and
  // converted for it.
  openAudioDevice();
  std::printf("Screens nobody touches, CPU of this process (all threads) in %% of one core; load average %.1f\n",
              bench::loadAverage());
  for (const auto& [w, h] : o.sizes) measure(o, settings, registry, w, h);
  closeAudioDevice();
  GamePictures::reset();
  return 0;
}
