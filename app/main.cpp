#include <cstdio>
#include <string>

#include "all_scenes.h"
#include "app_options.h"
#include "core/frame_clock.h"
#include "core/frame_loop.h"
#include "core/input_source.h"

using namespace tg;

int main(int argc, char** argv) {
  std::string error;
  auto options = parseAppOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(appUsage().c_str(), stdout);
    return 0;
  }
  SceneRegistry registry;
  registerAllScenes(registry);
  auto scene = registry.load(options->game, SceneSettings{});
  if (!scene) {
    std::fprintf(stderr, "teeterglide: no game named '%s'\n", options->game.c_str());
    return 2;
  }
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  FrameLoop loop(*scene, clock, input);
  loop.runFrames(options->frames < 0 ? 60 : options->frames);
  return 0;
}
