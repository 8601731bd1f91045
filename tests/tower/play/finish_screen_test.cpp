// The finish screen on the real scene with real physics: it waits for a fallen tower to come
// to rest (three real seconds at most) before it and its interstitial cover it, names who
// knocked the tower over when several people play, writes its lines in the singular where
// they count one, and offers the doubling only for a match that earned coins, the card
// closing up when the offer goes.
#include "platform/ads/mediation_ad_sdk.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_elements.h"
#include "tests/support/scripted_ad_sdks.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "tower/game_config.h"
#include "tower/rules/match_end.h"

namespace tg {
namespace {

class FinishScreen : public TowerPlay {
 protected:
  std::string text(const char* name) {
    GameObject* o = scene().findByName(name);
    return o && o->get<Label>() ? o->get<Label>()->text() : std::string("<none>");
  }
  float centreY(const char* name) { return centreOf(name).y; }
  // Knocks the lower floors sideways: the tower comes down and a block lands on the ground.
  void knockTheTowerOver() {
    for (const ObjectRef& ref : gc()->allBlocks)
      if (GameObject* b = ref.get())
        if (b->get<blockController>()->floorIndex <= 2)
          if (RigidBody* body = b->get<RigidBody>()) {
            body->wakeUp();
            body->addImpulse({9, 0, 7});
          }
    for (int i = 0; i < 600 && gc()->gameStatus == GameStatus::Playing; ++i) frames(1);
    ASSERT_EQ(gc()->gameStatus, GameStatus::Finished) << "the tower never reached the ground";
  }
};

TEST_F(FinishScreen, WaitsUntilTheFallenTowerRestsOrThreeSecondsBeforeItAndTheAdCoverIt) {
  auto network = std::make_shared<ScriptedMediationAdSdk>();
  network->interstitialReady = true;
  setMediationAdSdk(network);
  open();
  MediationAds::InitializeAds();
  startMatch();
  gc()->useAds = true;
  const Vec3 cameraInPlay = camera()->transform().position();
  knockTheTowerOver();
  const double endedAt = now();
  EXPECT_FALSE(shown("panelFinish")) << "the falling tower is still in view";
  EXPECT_EQ(network->interstitialShows, 0) << "nor does the ad cover it";
  EXPECT_GT(gc()->fastestBlockSpeed(), kRestingSpeed);
  frames(10);
  EXPECT_LT(glm::length(camera()->transform().position() - cameraInPlay), 1.5f)
      << "the camera stays on the falling tower";
  double shownAt = -1;
  while (shownAt < 0 && now() - endedAt < 4) {
    frames(1);
    if (shown("panelFinish")) shownAt = now();
  }
  ASSERT_GT(shownAt, 0) << "the finish screen never came";
  EXPECT_LE(shownAt - endedAt, kCollapseWatchRealSeconds + 2.0 / 60) << "three real seconds at most";
  if (shownAt - endedAt < kCollapseWatchRealSeconds - 0.05) {
    EXPECT_LE(gc()->fastestBlockSpeed(), kRestingSpeed) << "earlier only once every block rests";
  }
  EXPECT_EQ(network->interstitialShows, 1) << "the interstitial comes with the finish screen";
  setMediationAdSdk(nullptr);
}

TEST_F(FinishScreen, EscapeWhileTheTowerFallsShowsTheFinishAtOnce) {
  open();
  startMatch();
  knockTheTowerOver();
  ASSERT_FALSE(shown("panelFinish"));
  ASSERT_TRUE(ui()->watchingCollapse());
  pressKey(Key::Escape);
  EXPECT_TRUE(shown("panelFinish"));
  EXPECT_FALSE(ui()->watchingCollapse());
}

TEST_F(FinishScreen, WithSeveralPeopleItSaysWhoKnockedTheTowerOver) {
  open();
  tap("Players plus");
  tap("Players plus");  // Player 1, the computer, Player 3
  tap("Start");
  seconds(1.5);
  gc()->player = 3;
  GameObject* block = pullableBlock(4);
  ASSERT_TRUE(block);
  script_.tap(now() + 0.01, screenOf(block->transform().position()), 1, 0.05);  // player 3 touches a block
  frames(8);
  knockTheTowerOver();
  seconds(3.1);
  ASSERT_TRUE(shown("panelFinish"));
  EXPECT_TRUE(shown("Finish knocked over"));
  EXPECT_EQ(text("Finish knocked over"), "Player 3 knocked the tower over");
}

TEST_F(FinishScreen, AgainstTheComputerAloneNobodyIsNamed) {
  open();
  tap("Start");
  seconds(1.5);
  gc()->GameOver();
  frames(2);
  ASSERT_TRUE(shown("panelFinish"));
  EXPECT_FALSE(shown("Finish knocked over"));
}

TEST_F(FinishScreen, OneFloorAndOneBlockReadInTheSingular) {
  open();
  startMatch();
  gc()->floorsReached = MatchSetup::Config.initFloors + 1;
  gc()->blocksDiscard = 1;
  gc()->GameOver();
  frames(2);
  EXPECT_EQ(text("Finish blocks"), "You moved 1 block = 2");
  EXPECT_EQ(text("Finish floors"), "You built 1 floor = 8");
}

TEST_F(FinishScreen, AMatchThatEarnedNothingOffersNoDoublingAndTheCardClosesUp) {
  open();
  startMatch();
  gc()->GameOver();  // no turn, no floor
  frames(2);
  ASSERT_TRUE(shown("panelFinish"));
  EXPECT_FALSE(shown("Double coins"));
  EXPECT_FALSE(shown("Double video"));
  const float coinsToReplay = centreY("Finish coins") - centreY("Play again");
  // A match with coins: the offer stands between the coins and the replay.
  tap("Play again");
  gc()->blocksDiscard = 3;
  gc()->GameOver();
  frames(2);
  ASSERT_TRUE(shown("Double coins"));
  const float withOffer = centreY("Finish coins") - centreY("Play again");
  EXPECT_GT(withOffer, coinsToReplay + 100) << "the offer takes its room";
  ui()->RequestRewarded(0);  // no ads in this run: doubled at once
  frames(2);
  EXPECT_FALSE(shown("Double coins"));
  EXPECT_NEAR(centreY("Finish coins") - centreY("Play again"), coinsToReplay, 1)
      << "once paid, the offer leaves no gap";
}

}  // namespace
}  // namespace tg
