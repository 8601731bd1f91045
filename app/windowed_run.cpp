#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/audio/audio_output.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/render/gl_renderer.h"
#include "app/scene_runner.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_input_source.h"
#include "platform/window/sdl_window.h"

namespace tg {

namespace {

SceneSettings sceneSettingsFor(const std::string& name, const SdlWindow& window) {
  const Vec2 d = window.drawableSize();
  return SceneSettings{name, int(d.x), int(d.y)};
}

bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// SDL falls back to drawing off screen when it finds no display, so the program would run
// unseen and silent. Unless a video driver was asked for by name, we want a real display.
bool displayAvailable(std::string& why) {
  if (set("SDL_VIDEODRIVER")) return true;
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    why = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  return true;
}

bool drawsOffScreen() {
  if (set("SDL_VIDEODRIVER")) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

void saySeeHeadless(const std::string& why) {
  std::fprintf(stderr, "teeterglide: %s; use --headless to run without a window\n", why.c_str());
}

}  // namespace

int runWindowed(const AppOptions& options, const Settings& settings, const SceneRegistry& registry) {
  if (options.frames == 0 && options.screenshot.empty()) return 0;
  std::string error;
  if (!displayAvailable(error)) {
    saySeeHeadless(error);
    return 1;
  }
  disableSdlPointerTranslation();
  WindowSettings windowSettings;
  windowSettings.widthPixels = settings.windowWidthPixels;
  windowSettings.heightPixels = settings.windowHeightPixels;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(windowSettings, &error);
  if (!window) {
    saySeeHeadless(error);
    SDL_Quit();
    return 1;
  }
  if (drawsOffScreen()) {
    saySeeHeadless(std::string("no display could be opened (only the '") + SDL_GetCurrentVideoDriver() +
                   "' video driver started)");
    window.reset();
    SDL_Quit();
    return 1;
  }
  GlRendererSettings rendering;
  rendering.shadowMapSizePixels = settings.shadowMapSizePixels;
  rendering.antiAliasingSamples = settings.antiAliasingSamples;
  rendering.softShadows = settings.softShadows;
  rendering.distanceFog = settings.distanceFog;
  rendering.edgeBevels = settings.edgeBevels;
  rendering.roundParticles = settings.roundParticles;
  auto renderer = std::make_unique<GlRenderer>(rendering);
  if (!renderer->initialise(&error)) {
    std::fprintf(stderr, "teeterglide: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  renderer->setWindowKeepsPicture(window->presentsParts());
  openAudioDevice();  // silent when there is no sound device

  std::unique_ptr<Scene> scene = registry.load(options.game, sceneSettingsFor(options.game, *window));
  if (!scene) {
    std::fprintf(stderr, "teeterglide: no game named '%s'\n", options.game.c_str());
    closeAudioDevice();
    return 2;
  }
  RealFrameClock clock;
  SdlInputSource input(*window);
  const FrameLoopSettings loopSettings{settings.physicsTickSeconds, 8, settings.maxFrameSeconds};
  auto loop = std::make_unique<FrameLoop>(*scene, clock, input, loopSettings);
  loop->setRenderer(renderer.get());
  FramePacerSettings pacing;
  pacing.framesPerSecond = settings.frameRateCap;
  FramePacer pacer(pacing);

  int exitCode = 0;
  for (int frame = 1;; ++frame) {
    // Hidden or minimised: no frames and no drawing, only an eye on the window's state.
    while (!window->visible() && !input.quitSeen()) {
      SDL_Delay(100);
      input.pump();
      input.dropPendingInput();
    }
    if (window->takeExposed()) renderer->invalidate();
    const Vec2 drawable = window->drawableSize();
    scene->setScreenSize(int(drawable.x), int(drawable.y));
    const bool shootThisFrame = !options.screenshot.empty() && frame == std::max(options.frames, 1);
    if (shootThisFrame) renderer->invalidate();
    loop->runFrame();

    if (shootThisFrame) {
      const ImageData picture = readBackBuffer(int(drawable.x), int(drawable.y));
      if (!writePng(picture, options.screenshot, &error)) {
        std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
        exitCode = 1;
      }
      break;
    }
    if (renderer->drewLastCall()) window->present(renderer->lastChangedRects());
    if (loop->input().quitRequested()) break;
    // Esc on the launcher quits. In a game Esc is the game's: it closes the panel on top or
    // goes back to the launcher.
    if (loop->input().keyPressed(Key::Escape) && scene->name() == "launcher" && scene->requestedLoad().empty()) break;
    if (options.frames >= 0 && frame >= options.frames) break;

    if (const std::string next = scene->requestedLoad(); !next.empty()) {
      std::unique_ptr<Scene> replacement = registry.load(next, sceneSettingsFor(next, *window));
      if (replacement) {
        loop.reset();
        scene = std::move(replacement);
        loop = std::make_unique<FrameLoop>(*scene, clock, input, loopSettings);
        loop->setRenderer(renderer.get());
        renderer->invalidate();
      } else {
        std::fprintf(stderr, "teeterglide: a scene asked for '%s', which does not exist\n", next.c_str());
        scene->requestLoad("");
      }
    }
    pacer.frameDone(renderer->drewLastCall() || input.eventsInLastPoll() > 0);
    pacer.waitForNextFrame([](int ms) { SDL_WaitEventTimeout(nullptr, ms); });
  }
  loop.reset();
  scene.reset();
  closeAudioDevice();
  renderer.reset();  // its GL objects go while the context still exists
  window.reset();
  SDL_Quit();
  return exitCode;
}

}  // namespace tg
