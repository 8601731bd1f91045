// The bomb of a Boom match: its warning about three real seconds before the blast, the
// blast through the explosion impulse, once; never in Classic, never outside a match.
#include "platform/audio/audio_log.h"
#include "platform/core/overlay.h"
#include "tests/tower/rules/tower_fixture.h"
#include "tower/game_config.h"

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
  startMatch(gameMode::Boom);
  gc->expMinPower = 3;  // a blast that brings the tower down
  gc->expMaxPower = 6;
  frames(10);
  gc->explodeOn = float(gameTime() + 0.5);
  ASSERT_TRUE(until([&] { return gc->explodeOn == -1; }, 1));
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing) << "the blast itself ends nothing";
  EXPECT_TRUE(until([&] { return gc->gameStatus == GameStatus::Finished; }, 3)) << "the ground does";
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
