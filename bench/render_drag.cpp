// The frame while the player drags a block, in the real window under Xvfb (Mesa's software
// OpenGL), next to a bare draw of the same scene in the same run, for docs/PERFORMANCE.md.
// A Classic tower match (12 floors, playing alone) is started, a block of the fourth floor is picked
// up, and the finger then slides it between one and two and a half units out of the tower
// and back, a full swing every two seconds, in real time, paced as the program paces itself.
// The same drag is drawn in turns by the window's renderer with its default look, by the same
// renderer without multisampling, and by the bare draw (bench/bare_renderer.h), a few rounds
// each, so all three see the same load; when a long drag shakes the tower down, which ends the
// match, a new one is started and its block picked up, and only frames with the block in the
// hand are measured. Per frame: the interval between frames, the frame's
// own wall time (game thread: logic, physics, drawing, presenting), the CPU of the whole
// process (the driver's threads included), and for our renderer the share of frames it drew
// whole and the 3-D pixels a frame redrew.
//   bench/bench_render_drag [--size WxH] [--floors N] [--seconds S] [--rounds R] [--set NAME=VALUE]...
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_renderer.h"
#include "bench/bench_scene.h"
#include "bench/bench_window.h"
#include "platform/core/camera.h"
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
#include "platform/window/sdl_window.h"
#include "scenes/all_scenes.h"
#include "services/core.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "tower/block_controller.h"
#include "tower/game_config.h"
#include "tower/game_controller.h"

namespace tg {
namespace {

struct Options {
  int width = 720, height = 1280;
  int floors = 12;
  double seconds = 5;
  int rounds = 3;
  std::vector<std::pair<std::string, std::string>> settings;
};

// The match being played and the block being dragged.
struct Drag {
  Drag(const SceneRegistry& registry, Vec2 size) : run(registry, "tower", size) {}
  // Sets the floors, starts a match alone and waits until the tower sleeps.
  bool start(int floors) {
    run.frames(30);
    for (int i = 0; i < 40 && MatchSetup::Config.initFloors != floors; ++i)
      run.tap(MatchSetup::Config.initFloors < floors ? "Floors plus" : "Floors minus");
    // Classic: no bomb goes off in the middle of the figures.
    gameController* gc = run.tower();
    if (!gc || !run.tap("Classic") || !run.tap("Play alone") || !run.tap("Start") || gc->gameStatus != GameStatus::Playing)
      return false;
    run.frames(120);
    run.untilAsleep();
    return true;
  }
  // Picks the block up with a still hold; false when it did not lift.
  bool pickUp() {
    GameObject* block = bench::pullableBlock(*run.scene, *run.tower());
    if (!block) return false;
    held = block;
    startAt = block->transform().position();
    depth = Camera::main(*run.scene)->worldToScreen(startAt, run.scene->screenSize()).z;
    out = bench::outwardOf(*block);
    run.input.pending.push_back(
        bench::fingerEvent(InputEvent::Kind::FingerDown, bench::dragPointFor(*run.scene, startAt, depth)));
    run.frames(45);
    return block->get<blockController>()->pickedUp;
  }
  // Still in the hand of a running match: a long drag can shake the tower down, which ends it.
  bool holding() const {
    const GameObject* b = held.get();
    const gameController* gc = run.tower();
    return b && b->get<blockController>()->pickedUp && gc && gc->gameStatus == GameStatus::Playing;
  }
  // The finger where the swing puts it at real time `t`.
  void moveFinger(double t) {
    const double phase = std::fmod(t, 2.0) / 2.0;
    const double triangle = phase < 0.5 ? phase * 2 : 2 - phase * 2;
    const float distance = float(1.0 + 1.5 * triangle);
    run.input.pending.push_back(bench::fingerEvent(InputEvent::Kind::FingerMove,
                                                   bench::dragPointFor(*run.scene, startAt + out * distance, depth)));
  }

  bench::SceneRun run;
  ObjectRef held;
  Vec3 startAt{0, 0, 0}, out{1, 0, 0};
  float depth = 0;
};

struct Samples {
  std::vector<double> intervalMs, workMs;
  double cpuSeconds = 0;
  long frames = 0;
  long stillHeld = 0;
  long drawnWhole = 0;         // our renderer: frames drawn whole
  double scenePixels = 0;      // and the 3-D pixels it redrew, summed
};

// Drags for `seconds` of real time or until the block is let go; returns the seconds run.
double run(Drag& d, SdlWindow& window, FrameRenderer& renderer, const Settings& settings, double seconds,
           Samples* into) {
  auto* gl = dynamic_cast<GlRenderer*>(&renderer);
  d.run.loop->setRenderer(&renderer);
  FramePacerSettings pacing;
  pacing.framesPerSecond = settings.frameRateCap;
  FramePacer pacer(pacing);
  const double w0 = bench::wallSeconds(), c0 = bench::processCpuSeconds();
  double last = -1;
  while (bench::wallSeconds() - w0 < seconds && d.holding()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) window.handleEvent(e);
    const double t0 = bench::wallSeconds();
    if (into && last >= 0) into->intervalMs.push_back((t0 - last) * 1000);
    last = t0;
    d.moveFinger(t0);
    d.run.loop->runFrame();
    const bool drew = !gl || gl->drewLastCall();
    if (drew) {
      if (gl) {
        window.present(gl->lastChangedRects());
        if (into) {
          into->drawnWhole += gl->lastRedrawn().whole;
          into->scenePixels += double(gl->lastRedrawn().scenePixels);
        }
      } else {
        window.present();
      }
    }
    if (into) {
      into->workMs.push_back((bench::wallSeconds() - t0) * 1000);
      ++into->frames;
      GameObject* b = d.held.get();
      into->stillHeld += b && b->get<blockController>()->pickedUp;
    }
    pacer.frameDone(true);
    pacer.waitForNextFrame([](int wait) { SDL_WaitEventTimeout(nullptr, wait); });
  }
  if (into) into->cpuSeconds += bench::processCpuSeconds() - c0;
  return bench::wallSeconds() - w0;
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
    if (a == "--size" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return 2;
    } else if (a == "--floors" && more) {
      o.floors = std::atoi(argv[++i]);
    } else if (a == "--seconds" && more) {
      o.seconds = std::atof(argv[++i]);
    } else if (a == "--rounds" && more) {
      o.rounds = std::atoi(argv[++i]);
    } else if (a == "--set" && more) {
      const std::string kv = argv[++i];
      const size_t eq = kv.find('=');
      if (eq != std::string::npos) o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  Settings settings;
  for (const auto& [name, value] : o.settings) {
    std::string error;
    if (!applySetting(settings, name, value, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  WindowSettings ws;
  ws.widthPixels = o.width;
  ws.heightPixels = o.height;
  std::string error;
  auto window = SdlWindow::open(ws, &error);
  if (!window) {
    std::printf("no window: %s\n", error.c_str());
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) window->handleEvent(e);
  const GlRendererSettings look = GlRendererSettings::from(settings);
  GlRendererSettings plain = look;
  plain.antiAliasingSamples = 0;
  GlRenderer ours(look), oursNoAa(plain);
  bench::BareRenderer bare;
  if (!ours.initialise(&error) || !oursNoAa.initialise(&error) || !bare.initialise(&error)) {
    std::printf("renderer: %s\n", error.c_str());
    return 1;
  }
  SceneRegistry registry;
  registerAllScenes(registry);
  // A new match whenever the last one ended under the dragged block.
  std::unique_ptr<Drag> drag;
  int matches = 0;
  const auto hold = [&] {
    if (drag && drag->holding()) return true;
    drag.reset();
    drag = std::make_unique<Drag>(registry, window->drawableSize());
    if (!drag->start(o.floors) || !drag->pickUp()) return false;
    drag->run.clock.switchToRealTime();
    ++matches;
    return true;
  };
  if (!hold()) {
    std::printf("the match did not start or the block was not picked up\n");
    return 1;
  }
  struct Entry {
    const char* label;
    FrameRenderer* renderer;
    Samples samples;
  };
  std::vector<Entry> entries;
  entries.push_back({"our frame (default look)", &ours, {}});
  entries.push_back({"our frame, antiAliasingSamples=0", &oursNoAa, {}});
  entries.push_back({"bare draw of the same scene", &bare, {}});
  for (int round = 0; round < o.rounds; ++round)
    for (Entry& en : entries) {
      if (auto* gl = dynamic_cast<GlRenderer*>(en.renderer)) {
        gl->setWindowKeepsPicture(window->presentsParts());
        gl->invalidate();
      }
      for (double left = o.seconds, warm = 1.0; left > 0.05;) {
        if (!hold()) {
          std::printf("the match did not start or the block was not picked up\n");
          return 1;
        }
        if (warm > 0) warm -= run(*drag, *window, *en.renderer, settings, warm, nullptr);  // targets made, shaders compiled
        if (warm > 0) continue;                                                       // let go while warming
        left -= run(*drag, *window, *en.renderer, settings, left, &en.samples);
        warm = drag->holding() ? 0.0 : 0.5;  // a new match is faded in before it is measured
      }
    }
  const Vec2 d = window->drawableSize();
  std::printf("Dragging a block of a %d-floor tower, window %d x %d, %d rounds of %.0f s each, %d match%s, load average %.1f:\n",
              o.floors, int(d.x), int(d.y), o.rounds, o.seconds, matches, matches == 1 ? "" : "es", bench::loadAverage());
  std::printf("  %-36s %9s %9s %9s %9s %9s %8s %7s %9s\n", "", "interval", "p90", "work", "p90", "CPU/frame", "held",
              "whole", "3-D px");
  double bareCpu = 0, bareWork = 0;
  for (Entry& en : entries) {
    auto [im, ip] = bench::medianAndP90(en.samples.intervalMs);
    auto [wm, wp] = bench::medianAndP90(en.samples.workMs);
    const double cpu = en.samples.frames ? en.samples.cpuSeconds * 1000 / double(en.samples.frames) : 0;
    if (en.renderer == &bare) bareCpu = cpu, bareWork = wm;
    const double n = double(std::max(en.samples.frames, 1L));
    std::printf("  %-36s %6.1f ms %6.1f ms %6.1f ms %6.1f ms %6.1f ms %7.0f%% %6.0f%% %9.0f\n", en.label, im, ip, wm, wp, cpu,
                100.0 * double(en.samples.stillHeld) / n, 100.0 * double(en.samples.drawnWhole) / n,
                en.samples.scenePixels / n);
  }
  for (Entry& en : entries) {
    if (en.renderer == &bare) continue;
    auto [wm, wp] = bench::medianAndP90(en.samples.workMs);
    const double cpu = en.samples.frames ? en.samples.cpuSeconds * 1000 / double(en.samples.frames) : 0;
    std::printf("  %-36s %.2fx the bare draw's work, %.2fx its CPU\n", en.label, bareWork > 0 ? wm / bareWork : 0,
                bareCpu > 0 ? cpu / bareCpu : 0);
  }
  return 0;
}
