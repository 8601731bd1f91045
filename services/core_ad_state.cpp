/*
 * Holds the one ad state of the process and hands out copies of its identifiers under the mutex.
 * The settings are read at the first request; later ones get the cached strings until a reset
 * clears the flag. The identifier getters all take the lock, so they must not be called with it
 * held.
 */
#include "services/core_ad_state.h"

#include "services/core.h"
#include "platform/core/platform_services.h"
#include "platform/sys/settings.h"

namespace tg {

namespace detail {

CoreAdState& coreAdState() {
  static CoreAdState state;
  return state;
}

CoreIdentifiers coreIdentifiers() {
  CoreAdState& s = coreAdState();
  std::lock_guard lock(s.mutex);
  if (!s.identifiersSet) {
    const Settings& config = settings();
    s.appId = config.primaryAppId;
    s.interId = config.primaryInterstitialId;
    s.rewardId = config.primaryRewardedId;
    s.bannerId = config.primaryBannerId;
    s.identifiersSet = true;
  }
  return {s.appId, s.interId, s.rewardId, s.bannerId};
}

}  // namespace detail

std::string Core::appId() { return detail::coreIdentifiers().appId; }
std::string Core::interId() { return detail::coreIdentifiers().interId; }
std::string Core::rewardId() { return detail::coreIdentifiers().rewardId; }
std::string Core::bannerId() { return detail::coreIdentifiers().bannerId; }

void Core::resetForTests() {
  detail::CoreAdState& s = detail::coreAdState();
  // Declared outside the locked block, so the references are released after the mutex is free.
  std::shared_ptr<PrimaryInterstitial> interstitial;
  std::shared_ptr<PrimaryRewardedVideo> rewarded;
  std::shared_ptr<PrimaryBanner> banner;
  {
    std::lock_guard lock(s.mutex);
    s.identifiersSet = false;
    interstitial = std::move(s.interstitial);
    rewarded = std::move(s.rewardedVideo);
    banner = std::move(s.banner);
  }
}

}  // namespace tg
