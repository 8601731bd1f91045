#pragma once
// The mediation ad network as the shared services use it: one entry point through which
// every call goes, and nine events. The same threading contract as the primary network
// (ads/primary_ad_sdk.h): calls from any thread, events on any thread, never under a lock
// the network's own calls take.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.h"

namespace tg {

struct MediationPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct MediationError {
  int code = 0;
  std::string description;
};

enum class MediationBannerSize { FullWidth };
enum class MediationBannerPosition { Bottom };

class MediationAdSdk {
 public:
  virtual ~MediationAdSdk() = default;

  AdEvent<> rewardedVideoAdOpened;
  AdEvent<> rewardedVideoAdClosed;                   // the video screen closed
  AdEvent<bool> rewardedVideoAvailabilityChanged;    // whether a video can be shown now
  AdEvent<> rewardedVideoAdStarted;
  AdEvent<> rewardedVideoAdEnded;
  AdEvent<MediationPlacement> rewardedVideoAdRewarded;  // the user earned the reward
  AdEvent<MediationError> rewardedVideoAdShowFailed;    // a video could not be shown
  AdEvent<> interstitialAdClosed;                    // an interstitial was dismissed
  AdEvent<> bannerAdLoaded;                          // a banner is ready to display

  virtual void init(std::string_view appKey) = 0;
  virtual void loadInterstitial() = 0;
  // True only when an interstitial can be shown at once.
  virtual bool isInterstitialReady() const = 0;
  virtual void showInterstitial() = 0;
  // True only when a rewarded video can be shown at once.
  virtual bool isRewardedVideoAvailable() const = 0;
  virtual void showRewardedVideo() = 0;
  virtual void loadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
  virtual void displayBanner() = 0;
  virtual void hideBanner() = 0;
};

void setMediationAdSdk(std::shared_ptr<MediationAdSdk> sdk);
std::shared_ptr<MediationAdSdk> mediationAdSdk();

}  // namespace tg
