// Every ad handler firing on a network thread while the game thread polls, shows and
// reloads. Run under ThreadSanitizer by CI (the suite names match 'Concurren').
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "services/rewarded_requester.h"
#include "tests/services/sandbox_fixture.h"

namespace tg {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps one request running at a time and counts how each one ended.
struct RequestCounter {
  explicit RequestCounter(Scene& scene) {
    requester = &scene.create("controller").add<RewardedRequester>();
    requester->pollRealSeconds = 0.05;
    requester->grant = [this](int32_t) { ++granted; };
    requester->giveBack = [this] { ++givenBack; };
  }
  void maybeRequest(int type) {
    if (requester->polling()) return;
    // Only a request writes Waiting and its poller ends when the value leaves it, so with no
    // poller running the request is accepted.
    ASSERT_NE(readRewardStatus(), -1);
    ++accepted;
    requester->RequestRewarded(type);
  }
  RewardedRequester* requester;
  int accepted = 0, granted = 0, givenBack = 0;
};

class AdHandlersConcurrency : public AdServicesTest {};

TEST_F(AdHandlersConcurrency, ScriptedEventsFromANetworkThreadWhileTheGameThreadWorks) {
  Scene scene;
  RequestCounter requests(scene);
  scene.finishBuild();
  ManualFrameClock clock(kFrame);
  NoInput input;
  FrameLoop loop(scene, clock, input);
  loop.setUseOverlay(false);

  Core::InitPreferences();
  Core::InitializeAds();
  Core::PreloadInterstitial();
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();
  primary->interstitialsArriveLoaded = true;

  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread network([&] {
    for (int round = 0; !stop; round = ++rounds) {
      if (auto ad = primary->lastInterstitial()) {
        ad->onAdClosed.raise();  // Core replaces and destroys the interstitial
        ad->onAdLoaded.raise();
      }
      primary->video().onAdRewarded.raise();
      primary->video().onAdClosed.raise();  // reloads the video
      primary->video().onAdFailedToLoad.raise();
      primary->video().loaded = round % 2 == 0;
      mediation->rewardedVideoAdOpened.raise();
      mediation->rewardedVideoAdStarted.raise();
      mediation->rewardedVideoAdEnded.raise();
      mediation->rewardedVideoAvailabilityChanged.raise(round % 3 == 0);
      mediation->rewardedVideoAdRewarded.raise({});
      mediation->rewardedVideoAdClosed.raise();
      mediation->rewardedVideoAdShowFailed.raise({});
      mediation->interstitialAdClosed.raise();  // asks for a load
      mediation->bannerAdLoaded.raise();        // asks for a display
      mediation->interstitialReady = round % 2 == 1;
      mediation->rewardedAvailable = round % 5 != 0;
    }
  });

  // Both sides keep going until each has done a good share of its work alongside the other.
  for (int frame = 0; frame < 600 || rounds < 300; ++frame) {
    loop.runFrame();
    requests.maybeRequest(frame % 3);
    Core::ShowPreloadedInterstitial();
    if (frame % 7 == 0) Core::PreloadInterstitial();
    if (frame % 11 == 0) Core::ShowAdInterstitial();
    if (frame % 13 == 0) Core::ShowAdBanner();
    if (frame % 17 == 0) Core::HideBanner();
    Core::ShowRewarded();
    (void)Core::AllowInterstitial(0);
    MediationAds::ShowPreloadedInterstitial();
    (void)MediationAds::InterstitialInCooldown();
    platform.clock().advance(std::chrono::seconds(7));
  }
  stop = true;
  network.join();

  // The last request ends as soon as an outcome is written; every accepted one ends once.
  platform.store().setInt(keys::kRewardStatus, 0);
  loop.runFrames(10);
  EXPECT_FALSE(requests.requester->polling());
  EXPECT_GT(requests.accepted, 0);
  EXPECT_EQ(requests.granted + requests.givenBack, requests.accepted);
  EXPECT_GT(primary->interstitials().size(), 10u);
  const int32_t final = status();
  EXPECT_TRUE(final == -1 || final == 0 || final == 1);
}

class SandboxConcurrency : public SandboxTest {};

TEST_F(SandboxConcurrency, NetworksLoadAndRaiseWhileTheGameThreadShowsAndCloses) {
  SandboxAdSettings s = quick();
  s.fillPercent = 70;
  s.interstitialClosableAfterSeconds = 0;
  s.rewardedVideoSeconds = 0.1;
  s.retryAfterNoFillSeconds = 0.5;
  install(s);
  RequestCounter requests(scene);
  Core::InitPreferences();
  Core::InitializeAds();
  Core::PreloadInterstitial();
  Core::ShowAdBanner();
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();

  for (int frame = 0; frame < 900; ++frame) {
    loop.runFrame();
    if (SandboxFullScreenAd* ad = topSandboxFullScreenAd(); ad && frame % 4 == 0) ad->close();
    if (frame % 5 == 0) requests.maybeRequest(1);
    if (frame % 3 == 0) Core::ShowPreloadedInterstitial();
    if (frame % 9 == 0) Core::ShowAdInterstitial();
    if (frame % 20 == 0) Core::ShowAdBanner();
    if (frame % 31 == 0) Core::HideBanner();
    if (frame % 6 == 0) Core::PreloadRewardedVideo();
    if (frame % 8 == 0) Core::ShowRewarded();
    if (frame % 4 == 0) MediationAds::ShowPreloadedInterstitial();
    if (frame % 10 == 0) MediationAds::ShowAdBanner();
    if (frame % 25 == 0) MediationAds::HideBanner();
    platform.clock().advance(std::chrono::seconds(20));
    if (frame % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Close whatever is still up and let the networks finish; every request then ends.
  for (int i = 0; i < 50 && sandboxFullScreenAdShowing(); ++i) {
    if (SandboxFullScreenAd* ad = topSandboxFullScreenAd()) ad->close();
    loop.runFrame();
  }
  setPrimaryAdSdk(nullptr);
  setMediationAdSdk(nullptr);
  sandboxPrimary.reset();
  sandboxMediation.reset();
  platform.store().setInt(keys::kRewardStatus, 0);
  loop.runFrames(10);
  EXPECT_FALSE(requests.requester->polling());
  EXPECT_GT(requests.accepted, 0);
  EXPECT_EQ(requests.granted + requests.givenBack, requests.accepted);
}

}  // namespace
}  // namespace tg
