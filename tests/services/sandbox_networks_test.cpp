// The sandbox networks: loads on their own thread, fill rate, the full-screen overlays and
// their timings, the banner strip, and the game below cut off from input meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "services/rewarded_requester.h"
#include "tests/services/sandbox_fixture.h"
#include "platform/ui/rect_transform.h"

namespace tg {
namespace {

TEST_F(SandboxTest, LoadsFinishOnTheNetworkThreadAfterTheDelay) {
  SandboxAdSettings s = quick();
  // The 0.3 s delay keeps the load pending long enough for the isLoaded() check right after
  // loadAd(); with the zero delay of quick() the network thread could finish first.
  s.loadDelaySeconds = 0.3;
  install(s);
  sandboxPrimary->initialize("app");
  auto ad = sandboxPrimary->createInterstitial("unit");
  std::mutex mutex;
  std::thread::id raisedOn;
  ad->onAdLoaded.subscribe([&] {
    // The handler runs on the network's thread while raisedOn belongs to the test's, so both sides
    // take the mutex.
    std::lock_guard lock(mutex);
    raisedOn = std::this_thread::get_id();
  });
  ad->loadAd(AdRequest{});
  EXPECT_FALSE(ad->isLoaded()) << "a load takes its delay";
  ASSERT_TRUE(eventually([&] { return ad->isLoaded(); }));
  // A loaded ad does not prove that the handler has returned, so the test waits for both networks
  // to go idle before it reads raisedOn.
  ASSERT_TRUE(eventually([this] { return quiet(); }));
  std::lock_guard lock(mutex);
  // A default thread id stands for no thread. Without this check a handler that never ran would
  // pass the next one, since the empty id also differs from the test's own.
  EXPECT_NE(raisedOn, std::thread::id());
  EXPECT_NE(raisedOn, std::this_thread::get_id()) << "events come from the network's thread";
}

TEST_F(SandboxTest, NoFillBringsNoAdAndFailsTheRewardedLoad) {
  SandboxAdSettings s = quick();
  s.fillPercent = 0;
  install(s);
  Core::InitializeAds();
  // Set before the load starts: an empty load may finish on the network thread at once.
  setStatus(RewardedStatus::Done);
  Core::PreloadInterstitial();
  Core::PreloadRewardedVideo();
  settle();
  // The status was set to Done beforehand, so reading 0 here proves that the failed load wrote it
  // and that it is not a leftover.
  EXPECT_EQ(status(), 0) << "the failed rewarded load writes Failed";
  // With a fill of 0 % nothing was loaded, so this show has to leave the overlay empty even after
  // the threads and a frame have run.
  Core::ShowPreloadedInterstitial();
  settle();
  EXPECT_FALSE(sandboxFullScreenAdShowing());
}

TEST_F(SandboxTest, InterstitialClosesOnlyAfterTwoSecondsAndThenReloads) {
  install(quick());
  Core::InitPreferences();
  Core::InitializeAds();
  Core::PreloadInterstitial();
  settle();
  Core::ShowPreloadedInterstitial();
  // Asked before the next frame runs, so the refusal must come from the show call itself and not
  // from the ad appearing on the overlay.
  EXPECT_FALSE(Core::AllowInterstitial(0)) << "counted in PREVAD";
  loop.runFrame();
  ASSERT_TRUE(sandboxFullScreenAdShowing());
  EXPECT_TRUE(overlayCapturesInput());
  SandboxFullScreenAd* ad = topSandboxFullScreenAd();
  ASSERT_TRUE(ad);
  // At 60 frames a second this is 114 frames, just short of the two-second limit. The 12 frames
  // run further down bring the total to 126, or 2.1 s, just past it.
  runSeconds(1.9);
  // A refused close() returns false and leaves the ad up, so the same ad can be asked again later.
  EXPECT_FALSE(ad->close()) << "not before two seconds";
  EXPECT_TRUE(sandboxFullScreenAdShowing());
  runSeconds(0.2);
  EXPECT_TRUE(ad->close());
  EXPECT_FALSE(overlayCapturesInput());
  settle();  // the close event reloads on the network thread, the load finishes
  EXPECT_FALSE(sandboxFullScreenAdShowing());
  // The test makes no second preload call, so this ad can be there only if closing the first one
  // started a new load.
  Core::ShowPreloadedInterstitial();
  loop.runFrame();
  EXPECT_TRUE(sandboxFullScreenAdShowing()) << "the next interstitial was loaded after the close";
}

TEST_F(SandboxTest, TheGameBelowGetsNoInputWhileAFullScreenAdIsUp) {
  install(quick());
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();
  settle();
  ASSERT_TRUE(sandboxMediation->isInterstitialReady());
  MediationAds::ShowPreloadedInterstitial();
  loop.runFrame();
  ASSERT_TRUE(sandboxFullScreenAdShowing());
  const double now = scene.time().realSeconds;
  // Both taps fall inside the 0.6 s run below, so a count of zero means they were withheld from
  // the game, not that they were still to come.
  script.tap(now + 0.1, {540, 1500}).tap(now + 0.3, {300, 900});
  runSeconds(0.6);
  EXPECT_EQ(touches->framesWithTouches, 0);
  // Together with the 0.6 s before, the ad has now been up for 2.6 s, past the two seconds before
  // which close() refuses.
  runSeconds(2);
  ASSERT_TRUE(topSandboxFullScreenAd()->close());
  loop.runFrame();
  // This repeats the position of the first tap, so the missing ad is what makes the difference to
  // the counter.
  script.tap(scene.time().realSeconds + 0.1, {540, 1500});
  runSeconds(0.5);
  EXPECT_GT(touches->framesWithTouches, 0) << "input comes back with the ad gone";
}

TEST_F(SandboxTest, TheCloseButtonIsPressedLikeAnyButton) {
  install(quick());
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();
  settle();
  MediationAds::ShowPreloadedInterstitial();
  loop.runFrame();
  ASSERT_TRUE(sandboxFullScreenAdShowing());
  // The close control sits at the middle of the width, 12 % up the screen.
  const Vec2 close{540, 0.12f * 1920};
  double now = scene.time().realSeconds;
  // Half a second after the ad came up, the press lands on the right spot but before the two
  // seconds are over.
  script.tap(now + 0.5, close);
  runSeconds(1);
  EXPECT_TRUE(sandboxFullScreenAdShowing()) << "too early: the button is not usable yet";
  now = scene.time().realSeconds;
  // One second has already run, so this press comes about 2.5 s after the ad appeared, when the
  // button works.
  script.tap(now + 1.5, close);
  runSeconds(2);
  EXPECT_FALSE(sandboxFullScreenAdShowing());
}

TEST_F(SandboxTest, EscClosesAFullScreenAdOnceItsCloseControlWorks) {
  install(quick());
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();
  settle();
  MediationAds::ShowPreloadedInterstitial();
  loop.runFrame();
  ASSERT_TRUE(sandboxFullScreenAdShowing());
  double now = scene.time().realSeconds;
  // Escape follows the same timetable as the tap on the close button: about 0.5 s is too early,
  // and the second press at about 2.5 s closes the ad.
  script.key(now + 0.5, Key::Escape);
  runSeconds(1);
  EXPECT_TRUE(sandboxFullScreenAdShowing()) << "too early: the close control is not usable yet";
  now = scene.time().realSeconds;
  script.key(now + 1.5, Key::Escape);
  runSeconds(2);
  EXPECT_FALSE(sandboxFullScreenAdShowing());
}

// Collects event names in the order they arrive. Network handlers may add from another thread
// while the test reads, so both methods lock, and copy() hands out a snapshot that can be compared
// without holding the mutex.
struct EventLog {
  std::mutex mutex;
  std::vector<std::string> events;
  void add(std::string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
  std::vector<std::string> copy() {
    std::lock_guard lock(mutex);
    return events;
  }
};

// Each test of this fixture runs with the reward event raised before the close event and again
// after it. A test calls start() first, because the networks, the subscriptions and the requester
// are set up there.
class SandboxRewarded : public SandboxTest, public ::testing::WithParamInterface<bool> {
 protected:
  void start() {
    SandboxAdSettings s = quick();
    s.rewardBeforeClose = GetParam();
    install(s);
    Core::InitPreferences();
    MediationAds::InitializeAds();
    // Subscribed before any video is shown, so the log holds the complete order of events for the
    // test.
    sandboxMediation->rewardedVideoAdRewarded.subscribe([this](const MediationPlacement&) { log.add("rewarded"); });
    sandboxMediation->rewardedVideoAdClosed.subscribe([this] { log.add("closed"); });
    requester = &scene.create("controller").add<RewardedRequester>();
    requester->grant = [this](int32_t type) { grants.push_back(type); };
    requester->giveBack = [this] { ++giveBacks; };
    // Gives the video that loads after init the time to arrive; without it the availability check
    // would race the network thread.
    settle();
    ASSERT_TRUE(sandboxMediation->isRewardedVideoAvailable()) << "a video loads by itself after init";
  }
  EventLog log;
  RewardedRequester* requester = nullptr;
  std::vector<int32_t> grants;
  int giveBacks = 0;
};

TEST_P(SandboxRewarded, WatchedToTheEndEarnsTheRewardThenCloses) {
  start();
  requester->RequestRewarded(0);
  loop.runFrame();
  ASSERT_TRUE(sandboxFullScreenAdShowing());
  EXPECT_TRUE(overlayCapturesInput());
  // 294 frames, or 4.9 s, stop just before the end of the five-second countdown; the next 12
  // frames carry it to 5.1 s.
  runSeconds(4.9);
  EXPECT_TRUE(sandboxFullScreenAdShowing()) << "the countdown is five seconds";
  runSeconds(0.2);
  EXPECT_FALSE(sandboxFullScreenAdShowing()) << "it closes by itself at the end";
  settle();
  const std::vector<std::string> expected = GetParam() ? std::vector<std::string>{"rewarded", "closed"}
                                                       : std::vector<std::string>{"closed", "rewarded"};
  EXPECT_EQ(log.copy(), expected);
  // The requester polls for the result, so it needs some frames after the events before the status
  // and the grant can be checked.
  runSeconds(0.6);
  EXPECT_EQ(status(), 1);
  EXPECT_EQ(grants, std::vector<int32_t>{0}) << "both events came before the poller looked";
  settle();
  EXPECT_TRUE(sandboxMediation->isRewardedVideoAvailable()) << "the next video loads by itself";
}

TEST_P(SandboxRewarded, ClosedEarlyGivesNoReward) {
  start();
  requester->RequestRewarded(1);
  loop.runFrame();
  // One second into a five-second video, so the close below comes well before the reward is
  // earned.
  runSeconds(1);
  SandboxFullScreenAd* ad = topSandboxFullScreenAd();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->close()) << "a video can be closed at any time";
  settle();
  EXPECT_EQ(log.copy(), std::vector<std::string>{"closed"});
  runSeconds(0.6);
  EXPECT_EQ(status(), 0);
  EXPECT_TRUE(grants.empty());
  // Exactly one: the request is given back once, however many frames the requester polls after the
  // close.
  EXPECT_EQ(giveBacks, 1);
}

INSTANTIATE_TEST_SUITE_P(EventOrder, SandboxRewarded, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "RewardBeforeClose" : "CloseBeforeReward");
                         });

TEST_F(SandboxTest, PrimaryBannerIsAFullWidthStripAtTheBottom) {
  install(quick());
  Core::InitializeAds();
  Core::ShowAdBanner();
  settle();
  auto strips = overlayObjectsNamed("SandboxBanner");
  ASSERT_EQ(strips.size(), 1u);
  const ScreenRect rect = strips[0]->get<RectTransform>()->screenRect(scene.screenSize());
  EXPECT_FLOAT_EQ(rect.min.x, 0);
  EXPECT_FLOAT_EQ(rect.min.y, 0);
  EXPECT_FLOAT_EQ(rect.max.x, scene.screenSize().x);
  EXPECT_GT(rect.max.y, 50);
  // On a screen 1920 high the strip must stay below 288.
  EXPECT_LT(rect.max.y, scene.screenSize().y * 0.15f);
  EXPECT_FALSE(overlayCapturesInput()) << "a banner leaves the game its input";

  Core::ShowAdBanner();  // replaced: still one strip
  settle();
  EXPECT_EQ(overlayObjectsNamed("SandboxBanner").size(), 1u);
  Core::HideBanner();
  loop.runFrame();
  EXPECT_TRUE(overlayObjectsNamed("SandboxBanner").empty());
}

TEST_F(SandboxTest, ABannerDestroyedWhileLoadingNeverAppears) {
  SandboxAdSettings s = quick();
  // The delay keeps the load running when HideBanner() follows at once; with no delay the banner
  // might already be loaded and the case would not be tested.
  s.loadDelaySeconds = 0.2;
  install(s);
  Core::InitializeAds();
  Core::ShowAdBanner();
  Core::HideBanner();
  settle();
  // Six more frames give a strip that was posted late the chance to show up.
  runSeconds(0.1);
  EXPECT_TRUE(overlayObjectsNamed("SandboxBanner").empty());
}

TEST_F(SandboxTest, MediationBannerShowsWhenLoadedAndHides) {
  install(quick());
  MediationAds::InitializeAds();
  MediationAds::ShowAdBanner();
  settle();
  EXPECT_EQ(overlayObjectsNamed("SandboxBanner").size(), 1u);
  MediationAds::HideBanner();
  loop.runFrame();
  EXPECT_TRUE(overlayObjectsNamed("SandboxBanner").empty());
}

TEST_F(SandboxTest, MediationNetworkHasNothingBeforeInit) {
  install(quick());
  sandboxMediation->loadInterstitial();
  settle();
  EXPECT_FALSE(sandboxMediation->isInterstitialReady());
  EXPECT_FALSE(sandboxMediation->isRewardedVideoAvailable());
  // Atomic because the failure may be raised on the network's thread. One show call must bring
  // exactly one failure.
  std::atomic<int> failures{0};
  sandboxMediation->rewardedVideoAdShowFailed.subscribe([&](const MediationError&) { ++failures; });
  sandboxMediation->showRewardedVideo();
  settle();
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(sandboxFullScreenAdShowing());
}

}  // namespace
}  // namespace tg
