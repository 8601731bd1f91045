#pragma once
// Helpers of the tests that play the real windowed program under Xvfb with X key events: the
// level a seed makes (found in this process by the scene itself, as the program makes it from
// the same seed), the xdotool script for a row of slides, a data folder prepared with stored
// values, and a pixel's luminance as a greyscale picture shows it.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "path/map_generator.h"
#include "path/path_grid.h"
#include "path/path_solver.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/render/headless_renderer.h"
#include "platform/store/sqlite_preference_store.h"
#include "scenes/all_scenes.h"
#include "services/preference_keys.h"
#include "tests/support/test_platform.h"

namespace tg::test {

struct SeededLevel {
  PathGrid grid;
  Color colour;                // the level's colour
  std::vector<Color> colours;  // every level colour of the scene
};

// The level a seed gives the stored level `level` in a window of the default size.
inline SeededLevel seededLevel(uint64_t seed, int32_t level) {
  TestPlatformOptions options;
  options.randomSeed = seed;
  ScopedTestPlatform platform(options);
  platform.store().setInt(keys::kLevel, level);
  SceneRegistry registry;
  registerAllScenes(registry);
  auto scene = registry.load("path", SceneSettings{"path", 540, 960});
  mapGenerator* gen = scene->findByTag("mapGenerator")->get<mapGenerator>();
  gen->useAds = false;
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  HeadlessRenderer renderer;
  {
    FrameLoop loop(*scene, clock, input);
    loop.setUseOverlay(false);
    loop.setRenderer(&renderer);
    loop.runFrame();
  }
  SeededLevel out{gen->allPos, gen->rndColor, gen->colors};
  scene.reset();
  resetOverlayScene();
  return out;
}

// The arrow key that slides the ball in `d` (the screen's top is world -x, its right +z).
inline const char* arrowKeyFor(Direction d) {
  switch (d) {
    case Direction::Left: return "Up";
    case Direction::Right: return "Down";
    case Direction::Up: return "Left";
    case Direction::Down: return "Right";
  }
  return "";
}

// xdotool commands for `moves` from (1, 1); adds the seconds they take to `seconds`. Each key
// is held long enough to be seen in a slow frame (a second request in the same direction finds
// the wall), then the slide is given its time, doubled for a loaded machine.
inline std::string slideKeys(const PathGrid& grid, const std::vector<Direction>& moves, double& seconds) {
  std::string script;
  POS at{1, 1};
  for (Direction d : moves) {
    const SlideResult slide = slideFrom(grid, at, d);
    at = slide.stop;
    const double wait = 0.4 + 2.5 * double(slide.passed.size()) / 14.0;
    script += std::string("xdotool keydown ") + arrowKeyFor(d) + "; sleep 0.3; xdotool keyup " + arrowKeyFor(d) +
              "; sleep " + std::to_string(wait) + "; ";
    seconds += 0.3 + wait;
  }
  return script;
}

// The start of a script: the program's window found and focused, a second for it to settle.
inline std::string focusWindow() {
  return "w=$(timeout 30 xdotool search --sync --onlyvisible --name 'Teeter' | head -n 1) && "
         "xdotool windowfocus --sync \"$w\"; sleep 1; ";
}

// A data folder holding these integers, as the program will find it.
inline bool prepareDataFolder(const std::string& dir,
                              std::initializer_list<std::pair<std::string_view, int32_t>> ints) {
  StoreSettings s;
  s.directory = dir;
  StoreOpenResult opened = SqlitePreferenceStore::open(s);
  if (!opened.store) return false;
  for (const auto& [key, value] : ints) opened.store->setInt(key, value);
  return true;
}

// Relative luminance (0 to 1) of an sRGB pixel: what a greyscale picture shows.
inline float greyLuminance(const uint8_t* rgba) {
  auto linear = [](uint8_t v) {
    const float c = float(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(rgba[0]) + 0.7152f * linear(rgba[1]) + 0.0722f * linear(rgba[2]);
}

// How far apart two luminances read: 1 for equal, 21 for black on white.
inline float contrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

}  // namespace tg::test
