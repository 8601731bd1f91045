// Core's service over the primary ad network, against the scripted network.
#include <gtest/gtest.h>

#include "tests/services/ad_test_fixture.h"

namespace tg {
namespace {

using namespace std::chrono_literals;

class PrimaryAds : public AdServicesTest {};

TEST_F(PrimaryAds, StartUpUsesTheSettingsAndEndsALeftOverRequest) {
  platform.settings().primaryAppId = "app-from-setting~1";
  platform.settings().primaryInterstitialId = "inter-from-setting/2";
  platform.settings().primaryBannerId = "banner-from-setting/3";
  // A request still waiting from before the start-up has no video left to finish it, so
  // InitializeAds must turn this -1 into 0.
  setStatus(RewardedStatus::Waiting);
  Core::InitializeAds();
  EXPECT_EQ(primary->initializations, 1);
  EXPECT_EQ(primary->lastAppId(), "app-from-setting~1");
  EXPECT_EQ(status(), 0);
  EXPECT_TRUE(primary->interstitials().empty()) << "nothing is loaded at start-up";
  EXPECT_EQ(primary->video().loads, 0);
  Core::PreloadInterstitial();
  Core::ShowAdBanner();
  EXPECT_EQ(primary->lastInterstitialUnit(), "inter-from-setting/2");
  EXPECT_EQ(primary->lastBannerUnit(), "banner-from-setting/3");
}

TEST_F(PrimaryAds, ShowingAPreloadedInterstitialCountsItAndItsCloseLoadsTheNext) {
  Core::InitializeAds();
  Core::PreloadInterstitial();
  auto first = primary->lastInterstitial();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->loads, 1);

  const std::string before = prevad();
  Core::ShowPreloadedInterstitial();  // not loaded yet
  EXPECT_EQ(first->shows, 0);
  EXPECT_EQ(prevad(), before) << "nothing loaded, nothing counted";

  // Loading is simulated by the flag alone. The same call that did nothing a moment ago now shows
  // the ad and stores the present time, which closes the gate because the date is 0 seconds old.
  first->loaded = true;
  Core::ShowPreloadedInterstitial();
  EXPECT_EQ(first->shows, 1);
  EXPECT_EQ(prevad(), formatDateText(platform.clock().now()));
  EXPECT_FALSE(Core::AllowInterstitial(0));

  onOtherThread([&] { first->onAdClosed.raise(); });
  auto second = primary->lastInterstitial();
  ASSERT_NE(second, first);
  EXPECT_EQ(first->destroys, 1) << "the closed one is replaced";
  EXPECT_EQ(second->loads, 1);
  // Closing the second one proves that the replacement got its own close handler; otherwise the
  // chain would stop at two objects.
  onOtherThread([&] { second->onAdClosed.raise(); });
  EXPECT_EQ(primary->interstitials().size(), 3u) << "it reloads after every close";
}

TEST_F(PrimaryAds, AnInterstitialRequestedToShowOnArrivalIsCountedAtOnce) {
  Core::InitializeAds();
  Core::PreloadInterstitial();
  auto preloaded = primary->lastInterstitial();
  // This drops the preloaded interstitial and requests a new one that shows itself from its loaded
  // event. The date is stored during the call, before the outcome of the load is known.
  Core::ShowAdInterstitial();
  EXPECT_EQ(preloaded->destroys, 1);
  EXPECT_EQ(prevad(), formatDateText(platform.clock().now())) << "counted whether or not an ad arrives";
  auto onArrival = primary->lastInterstitial();
  EXPECT_EQ(onArrival->loads, 1);
  onArrival->loaded = true;
  onOtherThread([&] { onArrival->onAdLoaded.raise(); });
  EXPECT_EQ(onArrival->shows, 1);
  onOtherThread([&] { onArrival->onAdClosed.raise(); });
  // The two are the preloaded one and the one shown on arrival; a third would mean that its close
  // had triggered a reload.
  EXPECT_EQ(primary->interstitials().size(), 2u) << "no reload follows this kind";
}

TEST_F(PrimaryAds, WithoutAnyInterstitialOrNetworkNothingHappens) {
  // These two run before any start-up with the network still present; the calls after
  // setPrimaryAdSdk(nullptr) repeat the idea with no network at all.
  Core::ShowPreloadedInterstitial();
  Core::HideBanner();
  setPrimaryAdSdk(nullptr);
  Core::InitializeAds();
  Core::PreloadInterstitial();
  Core::ShowPreloadedInterstitial();
  Core::ShowAdBanner();
  setStatus(RewardedStatus::Waiting);
  Core::ShowRewarded();
  EXPECT_EQ(status(), 0) << "a video that cannot come ends the request";
}

TEST_F(PrimaryAds, ShowingTheBannerTwiceLeavesOne) {
  Core::InitializeAds();
  Core::ShowAdBanner();
  Core::ShowAdBanner();
  auto banners = primary->banners();
  // The list keeps destroyed banners too, so two calls give two entries, and the destroy counters
  // tell which one is still on screen.
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0]->destroys, 1);
  EXPECT_EQ(banners[1]->destroys, 0);
  EXPECT_EQ(banners[1]->loads, 1);
  Core::HideBanner();
  EXPECT_EQ(banners[1]->destroys, 1);
}

TEST_F(PrimaryAds, ShowRewardedWithoutALoadedVideoFailsAtOnce) {
  Core::InitializeAds();
  setStatus(RewardedStatus::Waiting);
  Core::ShowRewarded();
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(primary->video().shows, 0);

  // With a video loaded, ShowRewarded must leave the status at -1, because the outcome is not
  // known until the video's own events arrive.
  primary->video().loaded = true;
  setStatus(RewardedStatus::Waiting);
  Core::ShowRewarded();
  EXPECT_EQ(primary->video().shows, 1);
  EXPECT_EQ(status(), -1) << "left for the handlers to end";
}

// The status stored before the video closes and the integer expected in the store afterwards.
struct ClosedCase {
  RewardedStatus before;
  int32_t after;
};
// Test listings show the statuses, not the case's bytes.
void PrintTo(const ClosedCase& c, std::ostream* os) {
  *os << "from " << static_cast<int>(c.before) << " to " << c.after;
}

class PrimaryRewardedClosed : public AdServicesTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(PrimaryRewardedClosed, TurnsOnlyWaitingIntoFailedAndLoadsTheNextVideo) {
  Core::InitializeAds();
  setStatus(GetParam().before);
  onOtherThread([&] { primary->video().onAdClosed.raise(); });
  EXPECT_EQ(status(), GetParam().after);
  // Start-up itself requests no video, so this single load comes from the close handler.
  EXPECT_EQ(primary->video().loads, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, PrimaryRewardedClosed,
                         ::testing::Values(ClosedCase{RewardedStatus::Done, 1}, ClosedCase{RewardedStatus::Waiting, 0},
                                           ClosedCase{RewardedStatus::Failed, 0}),
                         [](const ::testing::TestParamInfo<ClosedCase>& i) {
                           // Test names may hold only letters, digits and underscores, so the
                           // states are spelled out rather than printed as numbers such as -1.
                           // Each branch builds a std::string because a lambda without a stated
                           // return type needs the same type from every return.
                           switch (i.param.before) {
                             case RewardedStatus::Done: return std::string("FromDone");
                             case RewardedStatus::Waiting: return std::string("FromWaiting");
                             case RewardedStatus::Failed: return std::string("FromFailed");
                           }
                           return "From" + std::to_string(static_cast<int>(i.param.before));
                         });

TEST_F(PrimaryAds, RewardAndFailedLoadHandlersWriteTheirValue) {
  Core::InitializeAds();
  setStatus(RewardedStatus::Waiting);
  onOtherThread([&] { primary->video().onAdRewarded.raise(); });
  EXPECT_EQ(status(), 1);
  // Unlike the close handler, the failed-load handler also overwrites a finished reward: the 1
  // stored just above becomes 0.
  onOtherThread([&] { primary->video().onAdFailedToLoad.raise(); });
  EXPECT_EQ(status(), 0) << "whatever the value was";
}

TEST_F(PrimaryAds, SubscriptionsAddUpOverStartUps) {
  // All three start-ups subscribe to the same video object and none removes the earlier handlers,
  // so one close runs three handlers and requests three loads. Code that wants one load per close
  // has to start up once.
  Core::InitializeAds();
  Core::InitializeAds();
  Core::InitializeAds();
  EXPECT_EQ(primary->video().onAdClosed.subscriberCount(), 3u);
  onOtherThread([&] { primary->video().onAdClosed.raise(); });
  EXPECT_EQ(primary->video().loads, 3) << "one load request per subscription";
}

}  // namespace
}  // namespace tg
