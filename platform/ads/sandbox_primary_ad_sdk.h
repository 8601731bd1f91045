#pragma once
// A primary ad network that a person can see and use, without a network connection.
// Loads finish on the network's worker thread after the configured delay, and the fill rate
// decides whether they bring an ad; events are raised on that thread. Shown ads are overlays
// (ads/sandbox_overlay.h): an interstitial that can be closed after a few seconds, a
// rewarded video with a countdown, a banner strip at the bottom.
#include <memory>

#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/sandbox_ad_settings.h"

namespace tg {

struct SandboxContext;

class SandboxPrimaryAdSdk final : public PrimaryAdSdk {
 public:
  explicit SandboxPrimaryAdSdk(const SandboxAdSettings& settings = {});
  ~SandboxPrimaryAdSdk() override;  // stops the worker thread

  void initialize(std::string_view appId) override;
  std::shared_ptr<PrimaryRewardedVideo> rewardedVideo() override;
  std::shared_ptr<PrimaryInterstitial> createInterstitial(std::string_view unitId) override;
  std::shared_ptr<PrimaryBanner> createBanner(std::string_view unitId, PrimaryBannerSize size,
                                              PrimaryBannerPosition position) override;

  // Nothing is loading and no event is on its way (for tests).
  bool idle() const;

 private:
  std::shared_ptr<SandboxContext> context_;
  std::shared_ptr<PrimaryRewardedVideo> rewarded_;
};

}  // namespace tg
