// Whole tower matches without a person: the tower game's playing field with a scripted
// player on seat 1 and the computer on seat 2, real physics, the frame loop of headless
// runs. Balances go to a store of the run's own, so a soak run never touches the player's
// coins. One line a match.
#include <algorithm>
#include <string>

#include "scenes/autoplay.h"
#include "services/core.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "tower/game_controller.h"
#include "services/preference_keys.h"
#include "platform/store/memory_preference_store.h"
#include "tower/tower_autoplayer.h"
#include "scenes/tower/tower_rig.h"
#include "tower/game_config.h"
#include "tower/rules/tower_coins.h"
#include "tower/rules/tower_layout.h"

namespace tg {

namespace {

constexpr int kMaxTurns = 400;
constexpr double kMaxRealSecondsPerMatch = 30 * 60;
constexpr double kFrameSeconds = 1.0 / 60;
// A match that ends this soon after the bomb went off was ended by the blast, not by a pull.
constexpr double kBlastEndsWithinRealSeconds = 5;

struct MatchResult {
  int turns = 0;
  int floorsBuilt = 0;
  int coins = 0;
  double bombAt = -1;  // real seconds into the match; -1: it did not go off
  std::string ending;
};

MatchResult playMatch(const gameConfig& config, std::optional<int> bombAtRealSeconds) {
  MatchSetup::Config = config;
  Scene scene(SceneSettings{"tower-autoplay", 1080, 1920});
  TowerRigSettings rigSettings;
  rigSettings.useAds = false;
  rigSettings.withSounds = false;
  rigSettings.blockSurface = BlockSurface::fromInstalledSettings();
  const TowerRig rig = buildTowerRig(scene, rigSettings);
  gameController& gc = *rig.controller;
  scene.create("Autoplayer").add<TowerAutoplayer>();
  scene.finishBuild();
  ManualFrameClock clock(kFrameSeconds);
  ScriptedInput noInput;
  FrameLoop loop(scene, clock, noInput);
  loop.setUseOverlay(false);
  loop.runFrames(2);  // the controller's start-up builds the tower; the blocks start

  const int coinsBefore = prefs().getInt(keys::kCoins);
  gc.InitNewGame();
  if (bombAtRealSeconds && gc.explodeOn > 0)
    gc.explodeOn = float(scene.time().gameSeconds + double(*bombAtRealSeconds) * double(gc.gameSpeed));
  const bool armed = gc.explodeOn > 0;
  const int maxFrames = int(kMaxRealSecondsPerMatch / kFrameSeconds);
  MatchResult r;
  int frame = 0;
  while (gc.gameStatus == GameStatus::Playing && gc.blocksDiscard < kMaxTurns && frame < maxFrames) {
    loop.runFrame();
    ++frame;
    if (armed && r.bombAt < 0 && gc.explodeOn == -1) r.bombAt = frame * kFrameSeconds;
  }
  r.turns = gc.blocksDiscard;
  r.floorsBuilt = matchCoins(gc.floorsReached, MatchSetup::Config.initFloors, gc.blocksDiscard).floorsBuilt;
  r.coins = prefs().getInt(keys::kCoins) - coinsBefore;
  const bool bombed = r.bombAt >= 0;
  if (gc.gameStatus != GameStatus::Playing)
    r.ending = !bombed                                                    ? "a block reached the ground"
               : frame * kFrameSeconds - r.bombAt <= kBlastEndsWithinRealSeconds ? "the bomb threw blocks to the ground"
                                                                         : "a block reached the ground after the bomb";
  else
    r.ending = gc.blocksDiscard >= kMaxTurns ? "turn limit" : "time limit";
  gc.AbandonMatch();
  return r;
}

}  // namespace

int runTowerAutoplay(const AutoplayRequest& request, std::FILE* out) {
  MemoryPreferenceStore store;
  PreferenceStore* const previous = platform().store;
  platform().store = &store;

  gameConfig config;
  config.mode = request.mode == "boom" ? gameMode::Boom : gameMode::Classic;
  if (request.floors) config.initFloors = std::clamp(*request.floors, TowerLayout::kMinFloors, TowerLayout::kMaxFloors);
  config.players = 1;
  config.playAlone = false;  // seat 2 is the computer
  for (int m = 1; m <= request.count && !request.stopNow(); ++m) {
    const MatchResult r = playMatch(config, request.bombAtRealSeconds);
    char bomb[48] = "";
    if (r.bombAt >= 0) std::snprintf(bomb, sizeof bomb, ", bomb at %.1f s", r.bombAt);
    std::fprintf(out, "match %d: turns %d, floors built %d, coins %d%s, ended: %s\n", m, r.turns, r.floorsBuilt, r.coins,
                 bomb, r.ending.c_str());
    std::fflush(out);
  }
  platform().store = previous;
  return 0;
}

}  // namespace tg
