// The bomb of a Boom match: its warning about three real seconds before the blast, the
// blast through the explosion impulse, once, which at its shipped tuning throws blocks to
// the ground and so ends the match; never in Classic, never outside a match. The bomb beside
// the tower burns its fuse down, flashes and is gone.
#include "tower/rules/bomb_timer.h"
#include "platform/audio/audio_log.h"
#include "platform/core/overlay.h"
#include "scenes/tower/tower_decorations.h"
#include "tests/tower/rules/tower_fixture.h"
#include "tower/game_config.h"
#include "tower/tower_bomb.h"

namespace tg::testing {
namespace {

class Bomb : public TowerRigTest {
 protected:
  void startMatch(gameMode mode) {
    gameConfig config;
    config.mode = mode;
    config.playAlone = true;
    build(config);
    prefs().setInt(keys::kSoundEffects, 1);
    AudioLog::instance().clear();
    gc->InitNewGame();
  }
};

TEST_F(Bomb, WarnsThreeRealSecondsAheadAndBlastsOnceOnTime) {
  startMatch(gameMode::Boom);
  ASSERT_FLOAT_EQ(gc->gameSpeed, 3.5f);
  gc->explodeOn = 300;
  double warnedAt = -1, blastAt = -1, before = gameTime();
  until([&] { return gameTime() >= 280; }, 100);
  while (gameTime() < 305) {
    before = gameTime();
    frames(1);
    if (gc->ticTacDone && warnedAt < 0) {
      warnedAt = gameTime();
      EXPECT_LE(before + 10.5, 300) << "not a frame early";
    }
    if (gc->explodeOn == -1 && blastAt < 0) {
      blastAt = gameTime();
      EXPECT_LE(before, 300) << "not a frame early";
    }
  }
  EXPECT_GT(warnedAt, 289.5);
  EXPECT_GT(blastAt, 300);
  EXPECT_EQ(AudioLog::instance().count("ticTac"), 1u);
  EXPECT_EQ(AudioLog::instance().count("bomb"), 1u);
  EXPECT_EQ(gc->explodeOn, -1) << "spent";
}

TEST_F(Bomb, TheBlastThrowsTheTowerAbout) {
  startMatch(gameMode::Boom);
  frames(30);
  ASSERT_LT(gc->currentInstability(), 0.05f);
  gc->explodeOn = float(gameTime() + 1);
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 1));
  frames(1);
  EXPECT_GT(gc->currentInstability(), 5.0f) << "blocks within the reach were pushed";
}

TEST_F(Bomb, BlocksItThrowsToTheGroundEndTheMatch) {
  startMatch(gameMode::Boom);  // at the shipped strength, a blast that brings the tower down
  frames(10);
  gc->explodeOn = float(gameTime() + 0.5);
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 1));
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing) << "the blast itself ends nothing";
  EXPECT_TRUE(until([&] { return gc->gameStatus == GameStatus::Finished; }, 3)) << "the ground does";
}

// At the tuning the scene ships (the rig's strength and radius), on a tower of every height:
// the blast itself ends the match, through blocks it throws to the ground.
class BombAtEveryHeight : public Bomb, public ::testing::WithParamInterface<int> {};

TEST_P(BombAtEveryHeight, TheBlastThrowsBlocksToTheGroundAndEndsTheMatch) {
  gameConfig config;
  config.mode = gameMode::Boom;
  config.playAlone = true;
  config.initFloors = GetParam();
  build(config);
  gc->InitNewGame();
  realSeconds(1);
  ASSERT_EQ(gc->gameStatus, GameStatus::Playing);
  gc->explodeOn = float(gameTime() + 0.5);
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 1));
  EXPECT_TRUE(until([&] { return gc->gameStatus == GameStatus::Finished; }, 3)) << "ended by the ground rule";
}

INSTANTIATE_TEST_SUITE_P(Floors, BombAtEveryHeight, ::testing::Values(10, 18, 26),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "Floors"; });

TEST_F(Bomb, TheFuseBurnsDownThenTheBombFlashesAndIsGoneUntilTheNextMatch) {
  gameConfig config;
  config.mode = gameMode::Boom;
  config.playAlone = true;
  build(config);
  dressBoomDecoration(scene(), *rig.boomDecoration, {-3, -1.25f, 2});
  towerBomb& bomb = *rig.boomDecoration->get<towerBomb>();
  GameObject* fuse = bomb.fuse.get();
  const float fullFuse = fuse->transform().localScale().y;
  gc->InitNewGame();
  const double warning = double(BombTimer::kWarningRealSeconds * gc->gameSpeed);
  gc->explodeOn = float(gameTime() + warning + 3);
  realSeconds(0.5);
  EXPECT_FLOAT_EQ(fuse->transform().localScale().y, fullFuse) << "whole until the warning";
  ASSERT_TRUE(until([&] { return gameTime() >= double(gc->explodeOn) - 0.5 * warning; }, 5));
  EXPECT_NEAR(fuse->transform().localScale().y, 0.5f * fullFuse, 0.1f * fullFuse) << "half burnt half-way";
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 3));
  frames(1);
  EXPECT_TRUE(bomb.blown());
  EXPECT_FALSE(bomb.body.get()->activeSelf()) << "the bomb is gone";
  EXPECT_FALSE(fuse->activeSelf());
  EXPECT_TRUE(bomb.flash.get()->activeSelf()) << "it flashes";
  EXPECT_NE(rig.boomDecoration->findChild("Bomb sparks"), nullptr) << "and throws sparks";
  realSeconds(1);
  EXPECT_FALSE(bomb.flash.get()->activeSelf()) << "the flash is over";
  gc->InitNewGame();
  frames(1);
  EXPECT_TRUE(bomb.body.get()->activeSelf()) << "a new match has its bomb back";
  EXPECT_FLOAT_EQ(fuse->transform().localScale().y, fullFuse);
}

TEST_F(Bomb, HeldWhileAFullScreenAdIsUp) {
  useOverlay = true;
  startMatch(gameMode::Boom);
  gc->explodeOn = float(gameTime() + 12);  // the warning due in 1.5 game seconds
  const double armedAt = gameTime();
  setOverlayCapturesInput(true);  // an interstitial covers the game
  realSeconds(6);
  EXPECT_EQ(gameTime(), armedAt);
  EXPECT_FALSE(gc->ticTacDone);
  EXPECT_GT(gc->explodeOn, 0);
  setOverlayCapturesInput(false);  // closed
  ASSERT_TRUE(until([&] { return gc->ticTacDone; }, 1));
  EXPECT_NEAR(gameTime() - armedAt, 1.5, 0.1);
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 5));
  EXPECT_NEAR(gameTime() - armedAt, 12, 0.1);
  EXPECT_EQ(AudioLog::instance().count("bomb"), 1u);
}

TEST_F(Bomb, NeverInClassicNorOutsideAMatch) {
  startMatch(gameMode::Classic);
  EXPECT_EQ(gc->explodeOn, -1);
  realSeconds(3);
  EXPECT_FALSE(gc->ticTacDone);

  // A Boom match that ended before its bomb: nothing goes off behind the finish screen.
  MatchSetup::Config.mode = gameMode::Boom;
  gc->InitNewGame();
  gc->explodeOn = float(gameTime() + 1);
  gc->GameOver();
  realSeconds(2);
  EXPECT_FALSE(gc->ticTacDone);
  EXPECT_GT(gc->explodeOn, 0) << "still armed, never checked";
  EXPECT_EQ(AudioLog::instance().count("bomb"), 0u);
  EXPECT_EQ(AudioLog::instance().count("ticTac"), 0u);
}

}  // namespace
}  // namespace tg::testing
