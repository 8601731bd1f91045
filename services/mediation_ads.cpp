#include "services/mediation_ads.h"

#include <cstdint>
#include <limits>
#include <mutex>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/core/scene.h"
#include "platform/core/platform_services.h"
#include "services/rewarded_status.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

struct MediationState {
  std::mutex mutex;
  TimePoint lastInterstitial = TimePoint::min();
  bool handlersSubscribed = false;  // a shown video can end its request only with them
  uint64_t bannerRequests = 0;      // ShowAdBanner calls so far
};

MediationState& state() {
  static MediationState s;
  return s;
}

// Minutes from `from` to `to`. The earliest representable time is further back than any
// clock reading, and subtracting it would overflow, so it counts as endlessly long ago.
double minutesSince(TimePoint from, TimePoint to) {
  if (from == TimePoint::min()) return std::numeric_limits<double>::infinity();
  return std::chrono::duration<double, std::ratio<60>>(to - from).count();
}

}  // namespace

void MediationAds::InitializeAds() {
  if (auto sdk = mediationAdSdk()) {
    sdk->init(settings().mediationAppKey);
    sdk->rewardedVideoAdOpened.subscribe([] { RewardedVideoAdOpenedEvent(); });
    sdk->rewardedVideoAdClosed.subscribe([] { RewardedVideoAdClosedEvent(); });
    sdk->rewardedVideoAvailabilityChanged.subscribe([](bool available) {
      RewardedVideoAvailabilityChangedEvent(available);
    });
    sdk->rewardedVideoAdStarted.subscribe([] { RewardedVideoAdStartedEvent(); });
    sdk->rewardedVideoAdEnded.subscribe([] { RewardedVideoAdEndedEvent(); });
    sdk->rewardedVideoAdRewarded.subscribe([](const MediationPlacement& placement) {
      RewardedVideoAdRewardedEvent(placement);
    });
    sdk->rewardedVideoAdShowFailed.subscribe([](const MediationError& error) {
      RewardedVideoAdShowFailedEvent(error);
    });
    sdk->interstitialAdClosed.subscribe([] { InterstitialClosedEvent(); });
    sdk->bannerAdLoaded.subscribe([] { BannerAdLoadedEvent(); });
  }
  const TimePoint now = utcClock().now();
  std::lock_guard lock(state().mutex);
  state().handlersSubscribed = mediationAdSdk() != nullptr;
  state().lastInterstitial = now - std::chrono::minutes(timeBetweenInterstitial);
}

void MediationAds::PreloadInterstitial() {
  if (auto sdk = mediationAdSdk()) sdk->loadInterstitial();
}

bool MediationAds::InterstitialInCooldown() {
  const TimePoint last = lastInterstitial();
  return minutesSince(last, utcClock().now()) < static_cast<double>(timeBetweenInterstitial);
}

void MediationAds::ShowPreloadedInterstitial() {
  if (InterstitialInCooldown()) return;
  auto sdk = mediationAdSdk();
  if (!sdk || !sdk->isInterstitialReady()) return;  // no cooldown starts
  sdk->showInterstitial();
  const TimePoint now = utcClock().now();
  std::lock_guard lock(state().mutex);
  state().lastInterstitial = now;
}

void MediationAds::ShowRewarded() {
  auto sdk = mediationAdSdk();
  bool subscribed = false;
  {
    std::lock_guard lock(state().mutex);
    subscribed = state().handlersSubscribed;
  }
  // Without our handlers nothing would ever end the request, so that counts as no video.
  if (sdk && subscribed && sdk->isRewardedVideoAvailable()) {
    sdk->showRewardedVideo();  // "REWARD_STATUS" stays Waiting; the handlers end the request
  } else {
    writeRewardStatus(RewardedStatus::Failed);
  }
}

void MediationAds::ShowAdBanner() {
  if (auto sdk = mediationAdSdk()) sdk->loadBanner(MediationBannerSize::FullWidth, MediationBannerPosition::Bottom);
  uint64_t request = 0;
  {
    std::lock_guard lock(state().mutex);
    request = ++state().bannerRequests;
  }
  // A scene's banner goes with it, unless a later request has taken it over.
  if (Scene* scene = Scene::running())
    scene->whenEnded([request] {
      bool latest = false;
      {
        std::lock_guard lock(state().mutex);
        latest = state().bannerRequests == request;
      }
      if (latest) HideBanner();
    });
}

void MediationAds::HideBanner() {
  if (auto sdk = mediationAdSdk()) sdk->hideBanner();
}

std::chrono::system_clock::time_point MediationAds::lastInterstitial() {
  std::lock_guard lock(state().mutex);
  return state().lastInterstitial;
}

void MediationAds::resetForTests() {
  std::lock_guard lock(state().mutex);
  state().lastInterstitial = TimePoint::min();
  state().handlersSubscribed = false;
}

void MediationAds::RewardedVideoAdOpenedEvent() {}
void MediationAds::RewardedVideoAvailabilityChangedEvent(bool) {}
void MediationAds::RewardedVideoAdStartedEvent() {}
void MediationAds::RewardedVideoAdEndedEvent() {}

void MediationAds::RewardedVideoAdClosedEvent() {
  // A reward earned earlier in the same showing has written Done, which stays.
  if (readRewardStatus() == static_cast<int32_t>(RewardedStatus::Waiting)) {
    writeRewardStatus(RewardedStatus::Failed);
  }
}

void MediationAds::RewardedVideoAdRewardedEvent(const MediationPlacement&) {
  writeRewardStatus(RewardedStatus::Done);
}

void MediationAds::RewardedVideoAdShowFailedEvent(const MediationError&) {
  writeRewardStatus(RewardedStatus::Failed);
}

void MediationAds::InterstitialClosedEvent() { PreloadInterstitial(); }

void MediationAds::BannerAdLoadedEvent() {
  if (auto sdk = mediationAdSdk()) sdk->displayBanner();
}

}  // namespace tg
