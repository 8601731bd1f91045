#include <cstdio>
#include <memory>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/message_text.h"
#include "platform/core/input_source.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/software_still.h"
#include "app/scene_runner.h"
#include "platform/window/screenshot.h"

namespace tg {

int runHeadless(const AppOptions& options, const Settings& settings, const SceneRegistry& registry) {
  std::string tooLarge;
  if (!options.still.empty() &&
      !stillFitsInMemory(settings.headlessWidthPixels, settings.headlessHeightPixels, &tooLarge)) {
    std::fprintf(stderr, "teeterglide: %s\n", tooLarge.c_str());
    return 1;
  }
  SceneSettings sceneSettings{options.game, settings.headlessWidthPixels, settings.headlessHeightPixels};
  std::unique_ptr<Scene> scene = registry.load(options.game, sceneSettings);
  if (!scene) {
    std::fprintf(stderr, "teeterglide: no game named %s\n", quotedForMessage(options.game).c_str());
    return 2;
  }
  // Repeatable: every frame lasts exactly 1/60 s of real time.
  ManualFrameClock clock(1.0 / 60.0);
  NoInput input;
  HeadlessRenderer renderer;
  FrameLoopSettings loopSettings{settings.physicsTickSeconds, 8, settings.maxFrameSeconds};
  auto loop = std::make_unique<FrameLoop>(*scene, clock, input, loopSettings);
  loop->setRenderer(&renderer);
  const int frames = options.frames < 0 ? 60 : options.frames;
  for (int i = 0; i < frames; ++i) {
    loop->runFrame();
    const std::string next = scene->requestedLoad();
    if (next.empty()) continue;
    sceneSettings.name = next;
    std::unique_ptr<Scene> replacement = registry.load(next, sceneSettings);
    if (!replacement) {
      std::fprintf(stderr, "teeterglide: a scene asked for '%s', which does not exist\n", next.c_str());
      scene->requestLoad("");
      continue;
    }
    loop.reset();
    scene = std::move(replacement);
    loop = std::make_unique<FrameLoop>(*scene, clock, input, loopSettings);
    loop->setRenderer(&renderer);
  }
  if (!options.still.empty()) {
    std::string error;
    if (!writePng(drawSceneStill(*scene), options.still, &error)) {
      std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tg
