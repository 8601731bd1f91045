/*
 * Records what the code under test asks of the ad networks, so that a test can look at it
 * afterwards. Strings and lists of created ads are written and read under each double's mutex,
 * while the counters are atomics raised outside it. Created ads are shared between the caller and
 * the list, so a test can drive the very object the code holds.
 */
#include "tests/support/scripted_ad_sdks.h"

#include <thread>

namespace tg {

void onOtherThread(const std::function<void()>& fn) {
  std::thread thread(fn);
  // Joining means that whatever fn captured by reference stays alive while it runs, and its
  // effects are visible to the caller afterwards.
  thread.join();
}

void ScriptedPrimaryAdSdk::initialize(std::string_view appId) {
  ++initializations;
  std::lock_guard lock(mutex_);
  appId_ = std::string(appId);
}

std::shared_ptr<PrimaryInterstitial> ScriptedPrimaryAdSdk::createInterstitial(std::string_view unitId) {
  auto ad = std::make_shared<ScriptedPrimaryInterstitial>();
  // The flag is read once at creation; changing it later does not alter interstitials already
  // handed out.
  ad->loaded = interstitialsArriveLoaded.load();
  std::lock_guard lock(mutex_);
  interstitialUnit_ = std::string(unitId);
  interstitials_.push_back(ad);
  return ad;
}

std::shared_ptr<PrimaryBanner> ScriptedPrimaryAdSdk::createBanner(std::string_view unitId, PrimaryBannerSize,
                                                                  PrimaryBannerPosition) {
  auto banner = std::make_shared<ScriptedPrimaryBanner>();
  std::lock_guard lock(mutex_);
  bannerUnit_ = std::string(unitId);
  banners_.push_back(banner);
  return banner;
}

std::vector<std::shared_ptr<ScriptedPrimaryInterstitial>> ScriptedPrimaryAdSdk::interstitials() const {
  std::lock_guard lock(mutex_);
  // The list is a copy, but its pointers lead to the live ads.
  return interstitials_;
}

std::vector<std::shared_ptr<ScriptedPrimaryBanner>> ScriptedPrimaryAdSdk::banners() const {
  std::lock_guard lock(mutex_);
  return banners_;
}

std::shared_ptr<ScriptedPrimaryInterstitial> ScriptedPrimaryAdSdk::lastInterstitial() const {
  std::lock_guard lock(mutex_);
  return interstitials_.empty() ? nullptr : interstitials_.back();
}

std::string ScriptedPrimaryAdSdk::lastAppId() const {
  std::lock_guard lock(mutex_);
  return appId_;
}

std::string ScriptedPrimaryAdSdk::lastInterstitialUnit() const {
  std::lock_guard lock(mutex_);
  return interstitialUnit_;
}

std::string ScriptedPrimaryAdSdk::lastBannerUnit() const {
  std::lock_guard lock(mutex_);
  return bannerUnit_;
}

void ScriptedMediationAdSdk::init(std::string_view appKey) {
  ++inits;
  std::lock_guard lock(mutex_);
  appKey_ = std::string(appKey);
}

std::string ScriptedMediationAdSdk::lastAppKey() const {
  std::lock_guard lock(mutex_);
  return appKey_;
}

}  // namespace tg
