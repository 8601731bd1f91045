#pragma once
// Core's references to the primary network's objects. Handlers on the network's threads
// replace and read them while the game thread does too, so they sit behind one mutex. Calls
// into the network are made on copies, off the lock, so that a network that raises an event
// from inside a call cannot deadlock with us.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/primary_ad_sdk.h"

namespace tg::detail {

struct CoreAdState {
  std::mutex mutex;
  bool identifiersSet = false;
  std::string appId, interId, rewardId, bannerId;
  std::shared_ptr<PrimaryInterstitial> interstitial;
  std::shared_ptr<PrimaryRewardedVideo> rewardedVideo;
  std::shared_ptr<PrimaryBanner> banner;
};

CoreAdState& coreAdState();

// The four identifiers, read from the settings on first use. Takes the lock.
struct CoreIdentifiers {
  std::string appId, interId, rewardId, bannerId;
};
CoreIdentifiers coreIdentifiers();

}  // namespace tg::detail
