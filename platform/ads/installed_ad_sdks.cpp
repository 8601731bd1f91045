#include <mutex>
#include <utility>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"

namespace tg {

namespace {
// Handlers on network threads read the installed networks while the game thread may
// install others, so the pointers are guarded.
struct Installed {
  std::mutex mutex;
  std::shared_ptr<PrimaryAdSdk> primary;
  std::shared_ptr<MediationAdSdk> mediation;
};
Installed& installed() {
  static Installed value;
  return value;
}
}  // namespace

void setPrimaryAdSdk(std::shared_ptr<PrimaryAdSdk> sdk) {
  std::shared_ptr<PrimaryAdSdk> old;
  {
    std::lock_guard lock(installed().mutex);
    old = std::exchange(installed().primary, std::move(sdk));
  }
  // `old` may join network threads as it goes; never under the lock.
}

std::shared_ptr<PrimaryAdSdk> primaryAdSdk() {
  std::lock_guard lock(installed().mutex);
  return installed().primary;
}

void setMediationAdSdk(std::shared_ptr<MediationAdSdk> sdk) {
  std::shared_ptr<MediationAdSdk> old;
  {
    std::lock_guard lock(installed().mutex);
    old = std::exchange(installed().mediation, std::move(sdk));
  }
}

std::shared_ptr<MediationAdSdk> mediationAdSdk() {
  std::lock_guard lock(installed().mutex);
  return installed().mediation;
}

}  // namespace tg
