#pragma once
// The static service over the mediation ad network, through which both games show
// interstitials (spaced by an in-memory cooldown) and rewarded videos (whose events become
// writes of "REWARD_STATUS" for the rewarded handshake).
//
// Threads: the network raises its events on its own threads; each handler writes one
// preference or asks the network for a load or a display (the network is safe from any
// thread). The service's own state, the cooldown, is guarded.
#include <chrono>
#include <cstdint>

namespace tg {

struct MediationPlacement;
struct MediationError;

class MediationAds {
 public:
  MediationAds() = delete;

  // The cooldown between two interstitials, in minutes.
  static constexpr int32_t timeBetweenInterstitial = 1;

  // Starts the network with the application key, subscribes the nine handlers (again at
  // every call, like the primary service) and opens the cooldown window.
  static void InitializeAds();
  static void PreloadInterstitial();
  // Shows the ready interstitial unless in cooldown; a shown one starts the cooldown.
  static void ShowPreloadedInterstitial();
  static bool InterstitialInCooldown();
  // Shows a rewarded video when one is available; else "REWARD_STATUS" := Failed at once.
  static void ShowRewarded();
  static void ShowAdBanner();
  static void HideBanner();

  // When the last interstitial was shown; the earliest time before InitializeAds.
  static std::chrono::system_clock::time_point lastInterstitial();

  // Tests only: back to the state at process start.
  static void resetForTests();

 private:
  static void RewardedVideoAdOpenedEvent();
  static void RewardedVideoAdClosedEvent();
  static void RewardedVideoAvailabilityChangedEvent(bool available);
  static void RewardedVideoAdStartedEvent();
  static void RewardedVideoAdEndedEvent();
  static void RewardedVideoAdRewardedEvent(const MediationPlacement& placement);
  static void RewardedVideoAdShowFailedEvent(const MediationError& error);
  static void InterstitialClosedEvent();
  static void BannerAdLoadedEvent();
};

}  // namespace tg
