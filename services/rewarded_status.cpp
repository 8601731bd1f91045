/*
 * Keeps the reward state as one integer under one preference key: writes take the enum, reads
 * return the number unchecked.
 */
#include "services/rewarded_status.h"

#include "platform/core/platform_services.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"

namespace tg {

int32_t readRewardStatus() { return prefs().getInt(keys::kRewardStatus); }

void writeRewardStatus(RewardedStatus status) {
  prefs().setInt(keys::kRewardStatus, static_cast<int32_t>(status));
}

}  // namespace tg
