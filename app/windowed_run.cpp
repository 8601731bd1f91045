#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/quit_signals.h"
#include "app/scene_runner.h"
#include "platform/audio/audio_output.h"
#include "platform/core/frame_clock.h"
#include "platform/core/running_scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/sys/child_process.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_input_source.h"
#include "platform/window/window_system.h"
#include "scenes/launcher/game_pictures.h"

namespace tg {

namespace {

void saySeeHeadless(const std::string& why) {
  std::fprintf(stderr, "teeterglide: %s; use --headless to run without a window\n", why.c_str());
}

}  // namespace

void prepareGamePictures(const SceneRegistry&) { GamePictures::setProgram(currentProgramPath()); }

int runWindowed(const AppOptions& options, const Settings& settings, const SceneRegistry& registry) {
  if (options.frames == 0 && options.screenshot.empty()) return 0;
  std::string error;
  WindowSettings windowSettings;
  windowSettings.widthPixels = settings.windowWidthPixels;
  windowSettings.heightPixels = settings.windowHeightPixels;
  std::unique_ptr<SdlWindow> window = openWindowOnDisplay(windowSettings, error);
  if (!window) {
    saySeeHeadless(error);
    return 1;
  }
  const GlRendererSettings rendering = GlRendererSettings::from(settings);
  auto renderer = std::make_unique<GlRenderer>(rendering);
  if (!renderer->initialise(&error)) {
    std::fprintf(stderr, "teeterglide: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  renderer->setWindowKeepsPicture(window->presentsParts());
  // The first frame is shown at one sample a pixel, the samples come with the next one; a
  // picture taken of the first frame has them from the start.
  renderer->setOneSampleForNow(options.screenshot.empty() || options.frames > 1);
  openAudioDevice();  // silent when there is no sound device

  RealFrameClock clock;
  SdlInputSource input(*window);
  RunningScene running(registry, clock, input, FrameLoopSettings::from(settings), renderer.get());
  Vec2 drawable = window->drawableSize();
  if (!running.load(options.game, int(drawable.x), int(drawable.y))) {
    std::fprintf(stderr, "teeterglide: no game named '%s'\n", options.game.c_str());
    closeAudioDevice();
    return 2;
  }
  FramePacerSettings pacing;
  pacing.framesPerSecond = settings.frameRateCap;
  FramePacer pacer(pacing);

  int exitCode = 0;
  bool shownBefore = false;
  bool settling = false;  // the first frame was shown at one sample a pixel; the samples come next
  for (int frame = 1;; ++frame) {
    // Hidden or minimised: no frames and no drawing, only an eye on the window's state.
    input.waitWhileHidden(quitSignalled);
    if (window->takeExposed()) renderer->invalidate();
    drawable = window->drawableSize();
    Scene& scene = running.scene();
    scene.setScreenSize(int(drawable.x), int(drawable.y));
    const bool shootThisFrame = !options.screenshot.empty() && frame == std::max(options.frames, 1);
    if (shootThisFrame) {
      renderer->setOneSampleForNow(false);
      renderer->invalidate();
    }
    running.runFrame();

    if (shootThisFrame) {
      const ImageData picture = readBackBuffer(int(drawable.x), int(drawable.y));
      if (!writePng(picture, options.screenshot, &error)) {
        std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
        exitCode = 1;
      }
      break;
    }
    if (renderer->drewLastCall()) window->present(renderer->lastChangedRects());
    const bool firstShown = renderer->drewLastCall() && !shownBefore;
    shownBefore = shownBefore || renderer->drewLastCall();
    if (firstShown && options.sayFirstFrame) {
      std::puts("first frame shown");
      std::fflush(stdout);
    }
    if (settling && renderer->drewLastCall() && !firstShown) {
      settling = false;
      if (options.sayFirstFrame) {
        std::puts("settled frame shown");
        std::fflush(stdout);
      }
    }
    const Input& played = running.loop().input();
    if (played.quitRequested() || quitSignalled()) break;
    // Esc on the launcher quits. In a game Esc is the game's: it closes the panel on top or
    // goes back to the launcher.
    if (played.keyPressed(Key::Escape) && scene.name() == "launcher" && scene.requestedLoad().empty()) break;
    if (options.frames >= 0 && frame >= options.frames) break;
    // The samples and the programs the first screen did not draw with come once it is shown,
    // not before.
    if (firstShown && renderer->oneSampleForNow()) {
      renderer->setOneSampleForNow(false);
      settling = true;
    }
    if (firstShown && !renderer->prepareAhead(&error))
      std::fprintf(stderr, "teeterglide: the renderer cannot build a program, frames leave out what needs it: %s\n",
                   error.c_str());

    // The next scene is built at the size the window has now.
    const Vec2 size = window->drawableSize();
    if (running.switchIfAsked(int(size.x), int(size.y)) == SceneSwitch::Switched) renderer->invalidate();
    pacer.frameDone(renderer->drewLastCall() || input.eventsInLastPoll() > 0);
    pacer.waitForNextFrame(SdlInputSource::waitForEvent);
  }
  running.stop();
  renderer.reset();  // its GL objects go while the context still exists
  window.reset();    // the window goes at once; the sound device takes a while to close
  closeAudioDevice();
  shutDownWindowSystem();
  return exitCode;
}

}  // namespace tg
