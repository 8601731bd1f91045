// The skins shop and the rewarded bonuses in the real scene: prices by skin, buying and
// selecting, the ball's dress, and each reward with ads off and through a scripted network.
#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"
#include "platform/audio/audio_log.h"
#include "tests/path/path_scene_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "tests/support/scripted_ad_sdks.h"
#include "path/path_rules.h"
#include "platform/ui/ui_elements.h"
#include "path/path_levels.h"

namespace tg::testing {
namespace {

const std::vector<std::string> kTwoTiles = {"######", "#S..##", "######"};  // 3 cells: 1 + 0 + 30 points

std::string text(const ObjectRef& label) { return label.get()->get<Label>()->text(); }

// One skin and the exact number of points it must cost.
struct PriceCase {
  const char* name;
  int32_t skin;
  int32_t price;
};
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class PathSkinPrice : public PathScene, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PathSkinPrice, OneUnaffordableTapDoesNothingAndTheExactPriceBuysWithoutSelecting) {
  start();
  // The lambdas below copy the skin with "s = skin" because C++17 does not let a lambda capture a
  // structured binding by name.
  const auto [name, skin, price] = GetParam();
  // One point short is the closest balance that must still be refused; the exact price afterwards
  // must leave 0.
  store(keys::kPoints, price - 1);
  inFrame([this, s = skin] { gen->ChangeSkin(s); });
  EXPECT_EQ(stored(keys::kPoints), price - 1);
  EXPECT_NE(stored(keys::ownedSkin(skin)), 1);
  store(keys::kPoints, price);
  inFrame([this, s = skin] { gen->ChangeSkin(s); });
  EXPECT_EQ(stored(keys::kPoints), 0);
  EXPECT_EQ(stored(keys::ownedSkin(skin)), 1);
  EXPECT_EQ(stored(keys::kSelectedSkin), 0) << "bought, not worn";
  // Every buying operation charges the skin's one price.
  const int32_t other = skin == 14 ? 13 : skin + 1;
  // The skin under test is owned by now and would cost nothing, so a neighbour is bought instead:
  // 4 for skin 3, and 13 for skin 14, the last one. The operation's own level must not change the
  // price, which comes from skinPrice().
  store(keys::kPoints, 5000);
  inFrame([this, other] { gen->BuySkinLvl1(other); });
  EXPECT_EQ(stored(keys::kPoints), 5000 - skinPrice(other));
  inFrame([this, other] { gen->BuySkinLvl4(other); });
  EXPECT_EQ(stored(keys::kPoints), 5000 - skinPrice(other)) << "an owned skin is not paid for again";
}

// The cases pin where the price changes: 5 and 6 lie on either side of the step from 300 to 600, 8
// and 9 on either side of the step to 1000.
INSTANTIATE_TEST_SUITE_P(Skins, PathSkinPrice,
                         ::testing::Values(PriceCase{"Skin3", 3, 300}, PriceCase{"Skin5", 5, 300},
                                           PriceCase{"Skin6", 6, 600}, PriceCase{"Skin8", 8, 600},
                                           PriceCase{"Skin9", 9, 1000}, PriceCase{"Skin12", 12, 1500},
                                           PriceCase{"Skin14", 14, 1500}),
                         [](const auto& c) { return std::string(c.param.name); });

using PathSkins = PathScene;

TEST_F(PathSkins, SelectingAnOwnedSkinDressesTheBallAndMovesTheMarker) {
  start();
  // These helpers look the values up in the scene on each call, so they show the state after the
  // latest change.
  auto ballMaterial = [this] { return gen->player.get()->get<MeshRenderer>()->sharedMaterial(); };
  auto trailColour = [this] { return gen->player.get()->get<TrailRenderer>()->startColor(); };
  // The child must exist under that exact name, since the result of findChild() is used unchecked.
  auto marker = [this](int i, const char* child) { return gen->allSkins[size_t(i)].get()->findChild(child)->activeSelf(); };
  inFrame([this] { gen->ChangeSkin(0); });
  EXPECT_EQ(stored(keys::kSelectedSkin), 0) << "skin 0 is owned from the first start";
  EXPECT_TRUE(marker(0, "selected"));
  EXPECT_FALSE(marker(0, "locked"));
  EXPECT_TRUE(marker(3, "locked"));
  EXPECT_TRUE(marker(3, "buy"));

  // Ownership is written straight into the store, so the test needs no points and no purchase.
  store(keys::ownedSkin(3), 1);
  store(keys::ownedSkin(7), 1);
  inFrame([this] { gen->ChangeSkin(3); });
  // Skin 3 has no material of its own: the ball keeps the standard one, which is tinted in the
  // skin's colour.
  EXPECT_EQ(ballMaterial(), ctl->standardSkin);
  EXPECT_EQ(ctl->standardSkin->color(), PathLevels::GetSkinColor(3));
  EXPECT_EQ(trailColour(), PathLevels::GetSkinColor(3));
  EXPECT_TRUE(marker(3, "selected"));
  EXPECT_FALSE(marker(0, "selected"));
  EXPECT_FALSE(marker(3, "buy"));
  inFrame([this] { gen->ChangeSkin(7); });
  // Skin 7 brings its own material, the second in the special list, while the trail still takes
  // its colour from the skin table.
  EXPECT_EQ(ballMaterial(), ctl->allSpecialSkins[1]);
  EXPECT_EQ(trailColour(), PathLevels::GetSkinColor(7));
}

TEST_F(PathSkins, ATapOnASkinThePointsCannotPayForIsAnswered) {
  start();
  // One point less than the 300 that buy this skin further down.
  store(keys::kPoints, 299);
  inFrame([this] { gen->ShowOrHidePanelSkins(); });
  Label* points = gen->skinsUserPoints.get()->get<Label>();
  // The colour is taken before the tap so that both the change and the return can be compared with
  // it.
  const Color normal = points->color();
  AudioLog::instance().clear();
  // Runs the handler wired to the button, so the wiring from button to skin is covered along with
  // the purchase.
  inFrame([this] { gen->allSkins[1].get()->get<Button>()->onClick(); });
  EXPECT_EQ(stored(keys::kPoints), 299);
  EXPECT_NE(points->color(), normal) << "the points line shows why nothing was bought";
  bool denied = false;
  for (const auto& e : AudioLog::instance().entries()) denied |= e.clip == "denied";
  EXPECT_TRUE(denied);
  // One second later the warning colour must have worn off by itself.
  frames(60);
  EXPECT_EQ(points->color(), normal);

  store(keys::kPoints, 300);  // enough: bought, no complaint
  inFrame([this] { gen->allSkins[1].get()->get<Button>()->onClick(); });
  EXPECT_EQ(stored(keys::ownedSkin(1)), 1);
  EXPECT_EQ(points->color(), normal);
}

TEST_F(PathSkins, AStoredSkinWithoutMaterialFallsBackToThePlainBall) {
  // One number lies past the known skins and one below zero. Both have to end at the standard
  // material in skin 0's colour rather than index a list out of range.
  for (int32_t stale : {40, -3}) {
    platform.store().setInt(keys::kSelectedSkin, stale);
    start();
    EXPECT_EQ(gen->player.get()->get<MeshRenderer>()->sharedMaterial(), ctl->standardSkin) << stale;
    EXPECT_EQ(ctl->standardSkin->color(), PathLevels::GetSkinColor(0));
    EXPECT_EQ(gen->player.get()->get<TrailRenderer>()->startColor(), PathLevels::GetSkinColor(0));
  }
}

TEST_F(PathSkins, TheSoundButtonShowsTheStoredSwitchFromTheStart) {
  // Stored before the start, so the button has to pick the state up without a tap.
  store(keys::kSoundOn, 0);
  start();
  auto alpha = [this] { return ctl->soundImg.get()->get<Image>()->color().a; };
  auto picture = [this] { return ctl->soundImg.get()->get<Image>()->picture(); };
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  // The picture of the off state is kept for comparison after the switch is turned on.
  const Picture off = picture();
  inFrame([this] { ctl->VolumeControl(); });
  frames(1);
  EXPECT_EQ(stored(keys::kSoundOn), 1);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_NE(picture(), off) << "off shows its own picture, not only a dimmer one";
  store(keys::kSoundOn, 2);
  inFrame([this] { ctl->VolumeControl(); });
  EXPECT_EQ(stored(keys::kSoundOn), 1) << "anything but 1 counts as off";
}

using PathRewards = PathScene;

TEST_F(PathRewards, WithoutAdsEachRewardIsGrantedAtOnce) {
  start();
  store(keys::kPoints, 10);
  // The number selects the reward: 0 adds 250 points, 1 skips the level and 2 doubles the points
  // the level just earned.
  inFrame([this] { gen->RequestRewarded(0); });
  EXPECT_EQ(stored(keys::kPoints), 260);
  EXPECT_TRUE(gen->RequestSkipButton.get()->get<Button>()->interactable());
  EXPECT_TRUE(gen->panelAddPoints.get()->activeSelf()) << "the offer is back";

  play(kTwoTiles);
  swipe(swipeFor(Direction::Right));
  ASSERT_TRUE(gen->levelCompleted());
  // The three cells of this grid pay 1 + 0 + 30 = 31 at level 1.
  EXPECT_EQ(stored(keys::kPoints), 260 + 31);
  ASSERT_TRUE(shown(gen->panelRewardedX2));
  inFrame([this] { gen->RequestRewarded(2); });
  EXPECT_EQ(text(gen->pointsEarned), "+62 points earned");
  // Doubling adds the 31 points a second time, so the level has brought 62 in all.
  EXPECT_EQ(stored(keys::kPoints), 260 + 62);
  EXPECT_FALSE(shown(gen->panelRewardedX2)) << "doubled once";
  // The held amount is what a doubling pays out. Once it is 0, the later request of the same kind
  // adds nothing.
  EXPECT_EQ(gen->pointsOnHold, 0);
  inFrame([this] { gen->RequestRewarded(0); });
  EXPECT_FALSE(shown(gen->panelRewardedX2)) << "not offered again after a +250 grant";
  inFrame([this] { gen->RequestRewarded(2); });
  EXPECT_EQ(stored(keys::kPoints), 260 + 62 + 250) << "nothing left to double";
  // A skip while the panel is up keeps the points already earned.
  inFrame([this] { gen->RequestRewarded(1); });
  EXPECT_EQ(stored(keys::kPoints), 260 + 62 + 250);
  EXPECT_EQ(text(gen->pointsEarned), "+62 points earned");
}

TEST_F(PathRewards, ASkipCompletesTheLevelWithoutPoints) {
  start();
  store(keys::kPoints, 40);
  inFrame([this] { gen->RequestRewarded(1); });
  EXPECT_TRUE(gen->levelCompleted());
  EXPECT_EQ(text(gen->pointsEarned), "Level skipped") << "not a zero award";
  EXPECT_EQ(stored(keys::kPoints), 40);
  EXPECT_FALSE(shown(gen->panelRewardedX2)) << "nothing to double";
  EXPECT_EQ(stored(keys::kLevel), 1) << "the level counts up when the player goes on";
}

// The scripted mediation network decides when videos are there and raises the events.
class PathRewardsWithAds : public PathScene {
 protected:
  // The resets drop any service state left from before, and the scripted networks are installed
  // before start(), whose first frame already initialises the mediation network.
  PathRewardsWithAds() {
    Core::resetForTests();
    MediationAds::resetForTests();
    setPrimaryAdSdk(primary);
    setMediationAdSdk(mediation);
  }
  // Runs before the base destructor, so the scripted networks are detached first and the scene and
  // services are torn down afterwards.
  ~PathRewardsWithAds() override {
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
  }
  void startWithAds() {
    // start() switches ads off and then calls this callback, so this is the place to turn them on
    // before the first frame.
    start([](mapGenerator& g, controls&) { g.useAds = true; });
  }
  // The skip button stands for all the reward controls here: it is disabled while a request waits
  // for its outcome.
  bool skipUsable() { return gen->RequestSkipButton.get()->get<Button>()->interactable(); }
  std::shared_ptr<ScriptedPrimaryAdSdk> primary = std::make_shared<ScriptedPrimaryAdSdk>();
  std::shared_ptr<ScriptedMediationAdSdk> mediation = std::make_shared<ScriptedMediationAdSdk>();
};

TEST_F(PathRewardsWithAds, ARewardIsGrantedOnceWhenTheVideoWasWatched) {
  startWithAds();
  EXPECT_EQ(mediation->inits, 1);
  EXPECT_EQ(stored(keys::kRewardStatus), 0);
  store(keys::kPoints, 0);
  mediation->rewardedAvailable = true;
  inFrame([this] { gen->RequestRewarded(0); });
  EXPECT_EQ(mediation->rewardedShows, 1);
  EXPECT_FALSE(skipUsable()) << "controls wait for the outcome";
  // The first request is still open, so this one must not show a second video.
  inFrame([this] { gen->RequestRewarded(0); });
  EXPECT_EQ(mediation->rewardedShows, 1) << "one request at a time";
  // Half a second without any event: showing the video alone must not grant the points.
  frames(30);
  EXPECT_EQ(stored(keys::kPoints), 0);
  // The events are raised from another thread, and the outcome is read only after further frames
  // have run.
  onOtherThread([this] {
    mediation->rewardedVideoAdRewarded.raise(MediationPlacement{"DefaultRewardedVideo", "points", 1});
    mediation->rewardedVideoAdClosed.raise();
  });
  frames(30);
  EXPECT_EQ(stored(keys::kPoints), 250);
  EXPECT_TRUE(skipUsable());
  frames(60);
  EXPECT_EQ(stored(keys::kPoints), 250) << "granted once";
}

TEST_F(PathRewardsWithAds, NoVideoOrAnEarlyCloseGivesTheControlsBackWithNothing) {
  startWithAds();
  store(keys::kPoints, 0);
  mediation->rewardedAvailable = false;
  inFrame([this] { gen->RequestRewarded(1); });
  EXPECT_TRUE(skipUsable()) << "no video: back in the same frame";
  EXPECT_FALSE(gen->levelCompleted());
  mediation->rewardedAvailable = true;
  // Only the closing event follows, without the rewarded one, so the request ends with no grant.
  inFrame([this] { gen->RequestRewarded(1); });
  onOtherThread([this] { mediation->rewardedVideoAdClosed.raise(); });
  frames(30);
  EXPECT_TRUE(skipUsable());
  EXPECT_FALSE(gen->levelCompleted()) << "closed before the reward";
}


// What one kind of reward must change once its video was watched, apart from what completing the
// level paid.
struct WatchedCase {
  const char* name;
  int32_t type;
  bool completeFirst;     // the level is completed (31 points) before the request
  int32_t pointsAdded;    // by the reward itself
  bool completesLevel;
};
void PrintTo(const WatchedCase& c, std::ostream* os) { *os << c.name; }

class PathWatchedReward : public PathRewardsWithAds, public ::testing::WithParamInterface<WatchedCase> {};

TEST_P(PathWatchedReward, AWatchedVideoGrantsItsRewardOnce) {
  const WatchedCase c = GetParam();
  startWithAds();
  // A known small grid fixes the amounts: one slide to the right completes it for 31 points.
  play(kTwoTiles);
  if (c.completeFirst) {
    swipe(swipeFor(Direction::Right));
    ASSERT_TRUE(gen->levelCompleted());
  }
  // Read after the optional completion, so the level's own 31 points are not counted as part of
  // the reward.
  const int32_t before = stored(keys::kPoints);
  mediation->rewardedAvailable = true;
  inFrame([this, t = c.type] { gen->RequestRewarded(t); });
  EXPECT_EQ(mediation->rewardedShows, 1);
  onOtherThread([this] {
    mediation->rewardedVideoAdRewarded.raise(MediationPlacement{"DefaultRewardedVideo", "reward", 1});
    mediation->rewardedVideoAdClosed.raise();
  });
  frames(40);
  EXPECT_EQ(stored(keys::kPoints), before + c.pointsAdded);
  EXPECT_EQ(gen->levelCompleted(), c.completesLevel || c.completeFirst);
  EXPECT_TRUE(skipUsable());
}

// Only doubling needs a completed level first, because before that there are no earned points to
// double. The other two start from a level still in play, so the skip is seen to complete it and
// the bonus is seen not to.
INSTANTIATE_TEST_SUITE_P(Rewards, PathWatchedReward,
                         ::testing::Values(WatchedCase{"BonusPoints", 0, false, 250, false},
                                           WatchedCase{"SkipLevel", 1, false, 0, true},
                                           WatchedCase{"DoublePoints", 2, true, 31, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tg::testing
