#pragma once
// A mediation ad network that a person can see and use, without a network connection. After
// init it keeps a rewarded video loading by itself (retrying after an empty load) and reports
// its availability; interstitials and banners load on request. Loads finish on the network's
// worker thread after the configured delay and the fill rate decides whether they bring an
// ad; every event is raised on that thread. What is shown is an overlay
// (ads/sandbox_overlay.h), opened and driven on the game thread.
#include <memory>
#include <mutex>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/sandbox_ad_settings.h"
#include "platform/ads/sandbox_ad_state.h"
#include "platform/core/object_handle.h"

namespace tg {

struct SandboxContext;

class SandboxMediationAdSdk final : public MediationAdSdk,
                                    public std::enable_shared_from_this<SandboxMediationAdSdk> {
 public:
  // Always owned by a shared_ptr: work posted to the game thread holds it weakly.
  static std::shared_ptr<SandboxMediationAdSdk> create(const SandboxAdSettings& settings = {});
  ~SandboxMediationAdSdk() override;  // stops the worker thread

  void init(std::string_view appKey) override;
  void loadInterstitial() override;
  bool isInterstitialReady() const override;
  void showInterstitial() override;
  bool isRewardedVideoAvailable() const override;
  void showRewardedVideo() override;
  void loadBanner(MediationBannerSize size, MediationBannerPosition position) override;
  void displayBanner() override;
  void hideBanner() override;

  bool idle() const;

 private:
  explicit SandboxMediationAdSdk(const SandboxAdSettings& settings);

  bool initialized() const;
  void loadRewardedAfter(double delaySeconds);
  void finishRewardedLoad(uint64_t load);
  void finishInterstitialLoad(uint64_t load);
  void finishBannerLoad(uint64_t load);
  void rewardedFinished(bool watched);  // game thread
  void interstitialFinished();          // game thread
  template <class F>
  void onGameThread(F work);

  std::shared_ptr<SandboxContext> context_;
  mutable std::mutex mutex_;  // guards initialized_ and bannerWanted_
  bool initialized_ = false;
  SandboxAdState interstitial_;
  SandboxAdState rewarded_;
  // A banner loaded may load again: the one on screen stays until hidden.
  SandboxAdState banner_{SandboxAdState::Reload::AlsoWhenLoaded};
  bool bannerWanted_ = false;
  ObjectRef bannerStrip_;  // game thread only
};

}  // namespace tg
