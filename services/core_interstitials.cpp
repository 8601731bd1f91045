#include <utility>

#include "services/core.h"
#include "platform/core/platform_services.h"
#include "services/core_ad_state.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/sys/date_text.h"
#include "platform/sys/utc_clock.h"

namespace tg {

namespace {

void countInterstitialView() {
  prefs().setString(keys::kPreviousAd, formatDateText(utcClock().now()));
}

std::shared_ptr<PrimaryInterstitial> currentInterstitial() {
  auto& s = detail::coreAdState();
  std::lock_guard lock(s.mutex);
  return s.interstitial;
}

// Makes a new interstitial the current one and destroys the one it replaces. Null when no
// network is installed (nothing to load then).
template <class Subscribe>
std::shared_ptr<PrimaryInterstitial> replaceInterstitial(Subscribe subscribe) {
  auto sdk = primaryAdSdk();
  if (!sdk) return nullptr;
  auto fresh = sdk->createInterstitial(detail::coreIdentifiers().interId);
  if (!fresh) return nullptr;
  subscribe(*fresh);
  std::shared_ptr<PrimaryInterstitial> old;
  {
    auto& s = detail::coreAdState();
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.interstitial, fresh);
  }
  if (old) old->destroy();
  return fresh;
}

}  // namespace

void Core::PreloadInterstitial() {
  auto fresh = replaceInterstitial([](PrimaryInterstitial& ad) {
    ad.onAdClosed.subscribe([] { Interstitial_OnAdClosed(); });
  });
  if (fresh) fresh->loadAd(AdRequest{});
}

void Core::Interstitial_OnAdClosed() { PreloadInterstitial(); }

void Core::ShowPreloadedInterstitial() {
  auto ad = currentInterstitial();
  if (!ad || !ad->isLoaded()) return;  // "PREVAD" stays as it was
  countInterstitialView();
  ad->show();
}

void Core::ShowAdInterstitial() {
  auto fresh = replaceInterstitial([](PrimaryInterstitial& ad) {
    ad.onAdLoaded.subscribe([] { HandleOnAdLoadedInter(); });
  });
  if (fresh) fresh->loadAd(AdRequest{});
  // Counted at the request, whether or not an ad ever arrives.
  countInterstitialView();
}

void Core::HandleOnAdLoadedInter() {
  auto ad = currentInterstitial();
  if (ad && ad->isLoaded()) ad->show();
}

}  // namespace tg
