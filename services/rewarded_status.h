#pragma once
// The state of the current rewarded-video request, stored as the integer "REWARD_STATUS".
// The games write Waiting when they ask for a video and poll until it changes; the ad
// services' operations and event handlers write the outcome (services/rewarded_handshake.h).
#include <cstdint>

namespace tg {

enum class RewardedStatus : int32_t {
  Waiting = -1,  // a request is running; its video has not ended
  Failed = 0,    // no request running, or the last one ended without a reward
  Done = 1,      // the last request earned its reward
};

// The stored integer, whatever it is (it may hold a value outside the enumeration).
int32_t readRewardStatus();
void writeRewardStatus(RewardedStatus status);

}  // namespace tg
