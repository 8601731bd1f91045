#include <cstdio>
#include <string>

#include "platform/ads/sandbox_ad_networks.h"
#include "scenes/all_scenes.h"
#include "app/app_options.h"
#include "app/platform_startup.h"
#include "app/quit_signals.h"
#include "platform/core/message_text.h"
#include "platform/core/overlay.h"
#include "scenes/launcher/game_pictures.h"
#include "app/scene_runner.h"
#include "platform/sys/settings.h"

extern char** environ;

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
    std::fputs("\nSettings:\n", stdout);
    std::fputs(describeSettings().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("teeterglide %s\n", TG_VERSION);
    return 0;
  }
  if (options->headless && !options->screenshot.empty()) {
    std::fprintf(stderr, "teeterglide: --screenshot needs the window; it cannot be combined with --headless\n");
    return 2;
  }
  if (!options->still.empty() && !options->headless) {
    std::fprintf(stderr, "teeterglide: --still is drawn without a window; it needs --headless\n");
    return 2;
  }
  if (options->autoplay && (!options->headless || (options->game != "tower" && options->game != "path"))) {
    std::fprintf(stderr, "teeterglide: --autoplay needs --headless and --game tower or --game path\n");
    return 2;
  }
  Settings settings;
  std::string warnings;
  if (!buildSettings(*options, environ, settings, error, warnings)) {
    std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
    return 2;
  }
  if (!warnings.empty()) std::fprintf(stderr, "teeterglide: ignored: %s", warnings.c_str());

  SceneRegistry registry;
  registerAllScenes(registry);
  if (!registry.has(options->game)) {
    std::fprintf(stderr, "teeterglide: no game named %s\n", quotedForMessage(options->game).c_str());
    return 2;
  }
  std::string notice;
  auto running = startPlatform(*options, settings, error, notice);
  if (!running) {
    std::fprintf(stderr, "teeterglide: %s\n", error.c_str());
    return 1;
  }
  if (!notice.empty()) std::fprintf(stderr, "teeterglide: %s\n", notice.c_str());
  const Settings& active = running->settings;
  // From here a quit signal ends the run through the normal quit below.
  catchQuitSignals();
  installSandboxAdNetworksIfMissing(active);
  // The launcher's pictures of the games are drawn by this program in headless runs of its own
  // (in a page, by the page itself).
  if (!options->headless) prepareGamePictures(registry);
  const int code = options->autoplay   ? runAutoplay(*options, active)
                   : options->headless ? runHeadless(*options, active, registry)
                                       : runWindowed(*options, active, registry);
  // The networks' threads write preferences: they end before the store closes.
  uninstallAdNetworks();
  // What the disk refused until now is tried once more; progress lost is an error.
  const bool saved = running->finishSaving();
  GamePictures::reset();
  // The overlay's objects go while the platform services they may reach still exist.
  resetOverlayScene();
  return code == 0 && !saved ? 1 : code;
}
