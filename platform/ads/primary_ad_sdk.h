#pragma once
// The primary ad network as the shared services use it: interstitial objects, one rewarded
// video object for the whole process, banner objects.
//
// Threading contract for every implementation: each member may be called from any thread;
// events may be raised on any thread, but never while the network holds a lock that its own
// calls take (a handler may call back into the network). Calls on an object that was
// destroyed are ignored.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.h"

namespace tg {

// A load request. It carries no targeting options; a fresh one is made for every load.
struct AdRequest {};

enum class PrimaryBannerSize { FullWidth };
enum class PrimaryBannerPosition { Bottom };

class PrimaryInterstitial {
 public:
  virtual ~PrimaryInterstitial() = default;
  AdEvent<> onAdLoaded;  // a load brought an ad: isLoaded() is now true
  AdEvent<> onAdClosed;  // a shown interstitial was dismissed

  virtual void loadAd(const AdRequest& request) = 0;
  // True only when the interstitial can be shown at once.
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  // Gone for good: it disappears if shown and raises no more events.
  virtual void destroy() = 0;
};

class PrimaryRewardedVideo {
 public:
  virtual ~PrimaryRewardedVideo() = default;
  AdEvent<> onAdRewarded;      // the user earned the reward
  AdEvent<> onAdClosed;        // the video screen closed, reward earned or not
  AdEvent<> onAdFailedToLoad;  // a load request ended without an ad

  virtual void loadAd(const AdRequest& request, std::string_view unitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class PrimaryBanner {
 public:
  virtual ~PrimaryBanner() = default;
  // Once loaded the banner appears by itself.
  virtual void loadAd(const AdRequest& request) = 0;
  // The banner disappears and is never shown again.
  virtual void destroy() = 0;
};

class PrimaryAdSdk {
 public:
  virtual ~PrimaryAdSdk() = default;
  virtual void initialize(std::string_view appId) = 0;
  // The single rewarded-video object; the same one on every call.
  virtual std::shared_ptr<PrimaryRewardedVideo> rewardedVideo() = 0;
  virtual std::shared_ptr<PrimaryInterstitial> createInterstitial(std::string_view unitId) = 0;
  virtual std::shared_ptr<PrimaryBanner> createBanner(std::string_view unitId, PrimaryBannerSize size,
                                                      PrimaryBannerPosition position) = 0;
};

// The process-wide network the services use; null until the program or a test installs one.
// Safe to read from any thread.
void setPrimaryAdSdk(std::shared_ptr<PrimaryAdSdk> sdk);
std::shared_ptr<PrimaryAdSdk> primaryAdSdk();

}  // namespace tg
