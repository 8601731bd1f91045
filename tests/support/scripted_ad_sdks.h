#pragma once
// Ad network doubles for tests. Nothing happens by itself: a test says whether an ad is
// ready and raises events when it wants, on the calling thread or, with onOtherThread, on a
// thread of their own as a real network would. Calls are counted. Safe from any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"

namespace tg {

// Runs `fn` on a new thread and waits for it to end.
void onOtherThread(const std::function<void()>& fn);

class ScriptedPrimaryInterstitial final : public PrimaryInterstitial {
 public:
  std::atomic<bool> loaded{false};
  std::atomic<int> loads{0}, shows{0}, destroys{0};

  void loadAd(const AdRequest&) override { ++loads; }
  bool isLoaded() const override { return loaded; }
  void show() override { ++shows; }
  void destroy() override { ++destroys; }
};

class ScriptedPrimaryRewardedVideo final : public PrimaryRewardedVideo {
 public:
  std::atomic<bool> loaded{false};
  std::atomic<int> loads{0}, shows{0};

  void loadAd(const AdRequest&, std::string_view) override { ++loads; }
  bool isLoaded() const override { return loaded; }
  void show() override { ++shows; }
};

class ScriptedPrimaryBanner final : public PrimaryBanner {
 public:
  std::atomic<int> loads{0}, destroys{0};
  void loadAd(const AdRequest&) override { ++loads; }
  void destroy() override { ++destroys; }
};

class ScriptedPrimaryAdSdk final : public PrimaryAdSdk {
 public:
  // New interstitials start out loaded when this is set.
  std::atomic<bool> interstitialsArriveLoaded{false};
  std::atomic<int> initializations{0};

  void initialize(std::string_view appId) override;
  std::shared_ptr<PrimaryRewardedVideo> rewardedVideo() override { return rewarded_; }
  std::shared_ptr<PrimaryInterstitial> createInterstitial(std::string_view unitId) override;
  std::shared_ptr<PrimaryBanner> createBanner(std::string_view unitId, PrimaryBannerSize size,
                                              PrimaryBannerPosition position) override;

  ScriptedPrimaryRewardedVideo& video() { return *rewarded_; }
  std::vector<std::shared_ptr<ScriptedPrimaryInterstitial>> interstitials() const;
  std::vector<std::shared_ptr<ScriptedPrimaryBanner>> banners() const;
  std::shared_ptr<ScriptedPrimaryInterstitial> lastInterstitial() const;
  std::string lastAppId() const;
  std::string lastInterstitialUnit() const;
  std::string lastBannerUnit() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<ScriptedPrimaryRewardedVideo> rewarded_ = std::make_shared<ScriptedPrimaryRewardedVideo>();
  std::vector<std::shared_ptr<ScriptedPrimaryInterstitial>> interstitials_;
  std::vector<std::shared_ptr<ScriptedPrimaryBanner>> banners_;
  std::string appId_, interstitialUnit_, bannerUnit_;
};

class ScriptedMediationAdSdk final : public MediationAdSdk {
 public:
  std::atomic<bool> interstitialReady{false};
  std::atomic<bool> rewardedAvailable{false};
  std::atomic<int> inits{0}, interstitialLoads{0}, interstitialShows{0}, rewardedShows{0};
  std::atomic<int> bannerLoads{0}, bannerDisplays{0}, bannerHides{0};

  void init(std::string_view appKey) override;
  void loadInterstitial() override { ++interstitialLoads; }
  bool isInterstitialReady() const override { return interstitialReady; }
  void showInterstitial() override { ++interstitialShows; }
  bool isRewardedVideoAvailable() const override { return rewardedAvailable; }
  void showRewardedVideo() override { ++rewardedShows; }
  void loadBanner(MediationBannerSize, MediationBannerPosition) override { ++bannerLoads; }
  void displayBanner() override { ++bannerDisplays; }
  void hideBanner() override { ++bannerHides; }

  std::string lastAppKey() const;

 private:
  mutable std::mutex mutex_;
  std::string appKey_;
};

}  // namespace tg
