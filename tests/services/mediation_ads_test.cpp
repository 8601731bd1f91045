// MediationAds against the scripted mediation network.
#include <gtest/gtest.h>

#include "tests/services/ad_test_fixture.h"

namespace tg {
namespace {

using namespace std::chrono_literals;

// Drives the static MediationAds service and reads the results from the scripted network's call
// counters and the stored rewarded status. Interstitials are held back by a cooldown that runs
// from lastInterstitial() on the test clock. Rewarded videos report through the status, where -1
// is waiting, 1 is done and 0 is failed, and the network's events write the outcome from another
// thread. InitializeAds has to run before a rewarded video can be shown, because it subscribes the
// handlers that end the request.
class Mediation : public AdServicesTest {
 protected:
  // Tests that need the state before start-up, or a setting read during it, act before calling
  // this.
  void start() {
    MediationAds::InitializeAds();
    MediationAds::PreloadInterstitial();
  }
};

TEST_F(Mediation, StartUpUsesTheKeySettingAndLoadsTheFirstInterstitial) {
  platform.settings().mediationAppKey = "1f2e3d4c";
  start();
  EXPECT_EQ(mediation->inits, 1);
  EXPECT_EQ(mediation->lastAppKey(), "1f2e3d4c");
  EXPECT_EQ(mediation->interstitialLoads, 1);
  EXPECT_FALSE(MediationAds::InterstitialInCooldown()) << "the first one is not held back";
}

TEST_F(Mediation, CooldownHoldsTheNextInterstitialForOneMinute) {
  start();
  mediation->interstitialReady = true;
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 1);
  EXPECT_EQ(MediationAds::lastInterstitial(), platform.clock().now());

  // The attempt at 59 seconds must not restart the cooldown, or the check one second later, at
  // exactly 60, would still find it running.
  platform.clock().advance(59s);
  EXPECT_TRUE(MediationAds::InterstitialInCooldown());
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 1);

  platform.clock().advance(1s);
  EXPECT_FALSE(MediationAds::InterstitialInCooldown()) << "equal to the cooldown: over";
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 2);
}

TEST_F(Mediation, NothingReadyStartsNoCooldown) {
  start();
  // Kept to prove that an attempt with nothing ready leaves the time stamp alone.
  const auto opened = MediationAds::lastInterstitial();
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 0);
  EXPECT_EQ(MediationAds::lastInterstitial(), opened);
  // Two seconds is far less than the 60-second cooldown, so the show below succeeds only if the
  // failed attempt started none.
  platform.clock().advance(2s);
  mediation->interstitialReady = true;
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 1) << "a moment later the ready one shows";
}

TEST_F(Mediation, NeverInCooldownWithoutStartUp) {
  // time_point::min() stands for "none shown yet". Subtracting it from a time after the epoch
  // would overflow the signed tick count, so it needs handling apart from ordinary ages.
  EXPECT_EQ(MediationAds::lastInterstitial(), std::chrono::system_clock::time_point::min());
  EXPECT_FALSE(MediationAds::InterstitialInCooldown());
  mediation->interstitialReady = true;
  MediationAds::ShowPreloadedInterstitial();
  EXPECT_EQ(mediation->interstitialShows, 1);
  EXPECT_TRUE(MediationAds::InterstitialInCooldown()) << "a shown one starts it all the same";
}

TEST_F(Mediation, StartUpEndsARunningCooldown) {
  start();
  mediation->interstitialReady = true;
  MediationAds::ShowPreloadedInterstitial();
  platform.clock().advance(10s);
  ASSERT_TRUE(MediationAds::InterstitialInCooldown());
  // Only 10 of the 60 seconds have passed, so it is this second start-up, not the clock, that ends
  // the cooldown.
  MediationAds::InitializeAds();
  EXPECT_FALSE(MediationAds::InterstitialInCooldown());
}

TEST_F(Mediation, ShowRewardedWithoutAVideoFailsAtOnce) {
  start();
  // Set to waiting first, so that the 0 read below can only have been written by ShowRewarded.
  setStatus(RewardedStatus::Waiting);
  MediationAds::ShowRewarded();
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(mediation->rewardedShows, 0);

  mediation->rewardedAvailable = true;
  setStatus(RewardedStatus::Waiting);
  MediationAds::ShowRewarded();
  EXPECT_EQ(mediation->rewardedShows, 1);
  // A video that did start leaves the status at waiting; the network's events decide the outcome
  // later.
  EXPECT_EQ(status(), -1);
}

TEST_F(Mediation, ShowRewardedBeforeStartUpFailsInsteadOfWaitingForever) {
  // A video is available, so the refusal below comes from the missing start-up and nothing else.
  mediation->rewardedAvailable = true;
  setStatus(RewardedStatus::Waiting);
  MediationAds::ShowRewarded();
  EXPECT_EQ(status(), 0) << "without our handlers nothing would end the request";
  EXPECT_EQ(mediation->rewardedShows, 0);
}

// One network event and its effect: the status stored beforehand, a function that raises the event
// on the scripted network, and the integer expected in the store afterwards.
struct EventCase {
  const char* name;
  RewardedStatus before;
  std::function<void(MediationAdSdk&)> raise;
  int32_t after;
};
// Test listings show the case's name, not its bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class MediationRewardedEvents : public Mediation, public ::testing::WithParamInterface<EventCase> {};

TEST_P(MediationRewardedEvents, WriteTheOutcome) {
  start();
  setStatus(GetParam().before);
  // The status is read straight after this call without waiting, so the test relies on
  // onOtherThread having finished the work before it returns.
  onOtherThread([&] { GetParam().raise(*mediation); });
  EXPECT_EQ(status(), GetParam().after);
}

// A reward writes 1 even over a failure, and a failed show writes 0 even over a reward. Closing
// only turns waiting into 0 and leaves 1 alone, which is why a reward followed by the close still
// ends as 1.
INSTANTIATE_TEST_SUITE_P(
    Events, MediationRewardedEvents,
    ::testing::Values(
        EventCase{"RewardedFromWaiting", RewardedStatus::Waiting,
                  [](MediationAdSdk& s) { s.rewardedVideoAdRewarded.raise({}); }, 1},
        EventCase{"LateRewardAfterFailed", RewardedStatus::Failed,
                  [](MediationAdSdk& s) { s.rewardedVideoAdRewarded.raise({}); }, 1},
        EventCase{"ClosedFromWaiting", RewardedStatus::Waiting,
                  [](MediationAdSdk& s) { s.rewardedVideoAdClosed.raise(); }, 0},
        EventCase{"ClosedAfterReward", RewardedStatus::Done,
                  [](MediationAdSdk& s) { s.rewardedVideoAdClosed.raise(); }, 1},
        EventCase{"ShowFailedFromDone", RewardedStatus::Done,
                  [](MediationAdSdk& s) { s.rewardedVideoAdShowFailed.raise({}); }, 0},
        EventCase{"ShowFailedFromWaiting", RewardedStatus::Waiting,
                  [](MediationAdSdk& s) { s.rewardedVideoAdShowFailed.raise({}); }, 0},
        EventCase{"OthersWriteNothing", RewardedStatus::Waiting,
                  [](MediationAdSdk& s) {
                    // If one of these wrote a status, the request would end before the video's
                    // real outcome was known.
                    s.rewardedVideoAdOpened.raise();
                    s.rewardedVideoAdStarted.raise();
                    s.rewardedVideoAdEnded.raise();
                    s.rewardedVideoAvailabilityChanged.raise(true);
                  },
                  -1}),
    [](const ::testing::TestParamInfo<EventCase>& p) { return std::string(p.param.name); });

TEST_F(Mediation, InterstitialCloseLoadsTheNextAndALoadedBannerIsDisplayed) {
  start();
  onOtherThread([&] { mediation->interstitialAdClosed.raise(); });
  // One load came from start() and the second from the close handler.
  EXPECT_EQ(mediation->interstitialLoads, 2);
  // Showing a banner only requests a load; the display follows from the loaded event, so the
  // display count stays 0 until that is raised.
  MediationAds::ShowAdBanner();
  EXPECT_EQ(mediation->bannerLoads, 1);
  EXPECT_EQ(mediation->bannerDisplays, 0);
  onOtherThread([&] { mediation->bannerAdLoaded.raise(); });
  EXPECT_EQ(mediation->bannerDisplays, 1);
  MediationAds::HideBanner();
  EXPECT_EQ(mediation->bannerHides, 1);
}

TEST_F(Mediation, AllNineHandlersAreSubscribed) {
  start();
  MediationAdSdk& s = *mediation;
  // A count of 0 would mean an event nobody hears, and 2 would run its handler twice for each
  // event.
  for (size_t count : {s.rewardedVideoAdOpened.subscriberCount(), s.rewardedVideoAdClosed.subscriberCount(),
                       s.rewardedVideoAvailabilityChanged.subscriberCount(), s.rewardedVideoAdStarted.subscriberCount(),
                       s.rewardedVideoAdEnded.subscriberCount(), s.rewardedVideoAdRewarded.subscriberCount(),
                       s.rewardedVideoAdShowFailed.subscriberCount(), s.interstitialAdClosed.subscriberCount(),
                       s.bannerAdLoaded.subscriberCount()}) {
    EXPECT_EQ(count, 1u);
  }
}

}  // namespace
}  // namespace tg
