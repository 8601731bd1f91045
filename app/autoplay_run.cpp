/*
 * Turns the options into one request for the tower or path autoplayer and returns its exit code;
 * the request only points to settings and carries quitSignalled as its stop check.
 */
#include "scenes/autoplay.h"
#include "app/quit_signals.h"
#include "app/scene_runner.h"

namespace tg {

int runAutoplay(const AppOptions& options, const Settings& settings) {
  AutoplayRequest request;
  request.count = options.game == "tower" ? options.matches : options.levels;
  request.floors = options.floors;
  request.mode = options.mode;
  request.bombAtRealSeconds = options.bombAt;
  request.settings = &settings;
  request.stopped = quitSignalled;
  return options.game == "tower" ? runTowerAutoplay(request, stdout) : runPathAutoplay(request, stdout);
}

}  // namespace tg
