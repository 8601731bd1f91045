#include "rewarded_status.h"

#include "core/platform_services.h"
#include "preference_keys.h"
#include "store/preference_store.h"

namespace tg {

int32_t readRewardStatus() { return prefs().getInt(keys::kRewardStatus); }

void writeRewardStatus(RewardedStatus status) {
  prefs().setInt(keys::kRewardStatus, static_cast<int32_t>(status));
}

}  // namespace tg
