/*
 * Runs one game without a window for a set number of frames, then draws its scene to a PNG if
 * --still asked for one. Each round runs a frame and then makes any scene switch, so the picture
 * shows the scene current after the last switch. The exit code is 1 for a still that is too large
 * or cannot be written and 2 for an unknown game.
 */
#include <cstdio>

#include "app/quit_signals.h"
#include "app/scene_runner.h"
#include "platform/core/frame_clock.h"
#include "platform/core/input_source.h"
#include "platform/core/message_text.h"
#include "platform/core/running_scene.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/software_still.h"
#include "platform/window/screenshot.h"

namespace tg {

int runHeadless(const AppOptions& options, const Settings& settings, const SceneRegistry& registry) {
  std::string tooLarge;
  if (!options.still.empty() &&
      !stillFitsInMemory(settings.headlessWidthPixels, settings.headlessHeightPixels, &tooLarge)) {
    std::fprintf(stderr, "teeterglide: %s\n", tooLarge.c_str());
    return 1;
  }
  // Repeatable: every frame lasts exactly 1/60 s of real time.
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  HeadlessRenderer renderer;
  RunningScene running(registry, clock, input, FrameLoopSettings::from(settings), &renderer);
  const int width = settings.headlessWidthPixels, height = settings.headlessHeightPixels;
  if (!running.load(options.game, width, height)) {
    std::fprintf(stderr, "teeterglide: no game named %s\n", quotedForMessage(options.game).c_str());
    return 2;
  }
  // Without --frames, 60 frames of 1/60 s make one second of real time. With 0 the loop is skipped
  // and a still shows the scene as loaded.
  const int frames = options.frames < 0 ? 60 : options.frames;
  for (int i = 0; i < frames && !quitSignalled(); ++i) {
    running.runFrame();
    running.switchIfAsked(width, height);
  }
  if (!options.still.empty()) {
    std::string error;
    if (!writePng(drawSceneStill(running.scene()), options.still, &error)) {
      std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tg
