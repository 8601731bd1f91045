// The bomb of a Boom match at its shipped tuning (the tower rig's strength, radius and the
// controller's lift): for 10, 18 and 26 floors and ten seeds, a match is started, the tower
// left to settle, the bomb set to go off, and the match watched for 10 real seconds after
// the blast. Printed: in how many runs the blast ended the match (a thrown block reached
// the ground), how many blocks were thrown to the ground, and when the match ended.
// `--pulls N` lets the autoplayer and the computer take N turns before the blast, as a
// match would; `--min`, `--max` and `--radius` try other tunings.
//   build/bench/bench_tower_bomb [--seeds N] [--pulls N] [--min S] [--max S] [--radius R]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tower/rules/bomb_timer.h"
#include "bench/bench_platform.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "scenes/tower/tower_rig.h"
#include "services/core.h"
#include "services/mediation_ads.h"
#include "tower/block_controller.h"
#include "tower/game_config.h"
#include "tower/game_controller.h"
#include "tower/tower_autoplayer.h"

using namespace tg;

namespace {

struct Run {
  bool ended = false;         // the match ended within 10 real s of the blast
  int onGround = 0;           // blocks of the tower below the plinth's top then
  double endedAfter = -1;     // real seconds from the blast to the end
  bool endedBeforeBomb = false;
};

Run runOne(int floors, int seed, int pulls, const TowerRigSettings& tuning) {
  bench::BenchPlatform services{uint64_t(seed)};
  Core::resetForTests();
  MediationAds::resetForTests();
  MatchSetup::Config = gameConfig{};
  MatchSetup::Config.mode = gameMode::Boom;
  MatchSetup::Config.initFloors = floors;
  MatchSetup::Config.players = 1;
  MatchSetup::Config.playAlone = pulls == 0;  // with pulls, seat 2 is the computer
  Scene scene(SceneSettings{"tower-bomb", 1080, 1920});
  TowerRigSettings rigSettings = tuning;
  rigSettings.useAds = false;
  rigSettings.withSounds = false;
  const TowerRig rig = buildTowerRig(scene, rigSettings);
  gameController& gc = *rig.controller;
  TowerAutoplayer* player = nullptr;
  if (pulls > 0) player = &scene.create("Autoplayer").add<TowerAutoplayer>();
  scene.finishBuild();
  ManualFrameClock clock(1.0 / 60.0);
  NoInput none;
  FrameLoop loop(scene, clock, none);
  loop.setUseOverlay(false);
  loop.runFrames(2);
  gc.InitNewGame();
  Run r;
  gc.explodeOn = 1e9f;  // not before the turns are taken
  for (int frame = 0; gc.gameStatus == GameStatus::Playing && gc.blocksDiscard < pulls && frame < 60 * 600; ++frame)
    loop.runFrame();
  if (player) player->gameObject().setActive(false);
  loop.runFrames(60);  // the last pulled block gone, the tower settled
  if (gc.gameStatus != GameStatus::Playing) {
    r.endedBeforeBomb = true;
    return r;
  }
  gc.explodeOn = float(scene.time().gameSeconds + 0.5);
  while (gc.explodeOn > 0) loop.runFrame();
  const double blast = scene.time().realSeconds;
  while (gc.gameStatus == GameStatus::Playing && scene.time().realSeconds < blast + 10) loop.runFrame();
  r.ended = gc.gameStatus != GameStatus::Playing;
  if (r.ended) r.endedAfter = scene.time().realSeconds - blast;
  loop.runFrames(60 * 3);
  const float plinthTop = rig.baseSurface->transform().position().y + 0.5f * rig.baseSurface->transform().localScale().y;
  for (const ObjectRef& ref : gc.allBlocks)
    if (const GameObject* b = ref.get(); b && b->transform().position().y < plinthTop) ++r.onGround;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 10, pulls = 0;
  TowerRigSettings tuning;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
    if (a == "--seeds") seeds = std::atoi(next());
    else if (a == "--pulls") pulls = std::atoi(next());
    else if (a == "--min") tuning.explosionMinPower = float(std::atof(next()));
    else if (a == "--max") tuning.explosionMaxPower = float(std::atof(next()));
    else if (a == "--radius") tuning.explosionRadius = float(std::atof(next()));
  }
  std::printf("the bomb: strength %.1f to %.1f, radius %.1f, lift %.1f; %d turns before it\n",
              double(tuning.explosionMinPower), double(tuning.explosionMaxPower), double(tuning.explosionRadius),
              double(BombTimer::kUpwardLift), pulls);
  std::printf("floors | ended the match | blocks on the ground: min / max | ended after (real s): max | ended before "
              "the bomb\n");
  for (int floors : {10, 18, 26}) {
    int ended = 0, before = 0, lo = 1 << 30, hi = 0;
    double slowest = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      const Run r = runOne(floors, seed, pulls, tuning);
      if (r.endedBeforeBomb) {
        ++before;
        continue;
      }
      ended += r.ended ? 1 : 0;
      lo = std::min(lo, r.onGround);
      hi = std::max(hi, r.onGround);
      slowest = std::max(slowest, r.endedAfter);
    }
    std::printf("%6d | %d of %d | %d / %d | %.2f | %d\n", floors, ended, seeds - before, lo == 1 << 30 ? 0 : lo, hi,
                slowest, before);
    std::fflush(stdout);
  }
  return 0;
}
