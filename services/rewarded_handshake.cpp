/*
 * Links a reward request to its outcome through the stored status alone: one function writes the
 * request, the other polls until the status leaves Waiting and then runs the matching callback.
 */
#include "services/rewarded_handshake.h"

#include "platform/core/platform_services.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "services/rewarded_status.h"
#include "platform/store/preference_store.h"

namespace tg {

namespace {
constexpr int32_t kWaiting = static_cast<int32_t>(RewardedStatus::Waiting);
constexpr int32_t kFailed = static_cast<int32_t>(RewardedStatus::Failed);
constexpr int32_t kDone = static_cast<int32_t>(RewardedStatus::Done);
}  // namespace

bool beginRewardedRequest(int32_t type, bool useAds) {
  if (readRewardStatus() == kWaiting) return false;
  prefs().setInt(keys::kRewardType, type);
  // Written before the service is asked, because ShowRewarded may store Failed at once. In the
  // opposite order Waiting would overwrite that result and the poller could wait forever.
  writeRewardStatus(RewardedStatus::Waiting);
  if (useAds) {
    MediationAds::ShowRewarded();
  } else {
    writeRewardStatus(RewardedStatus::Done);
  }
  return true;
}

Sequence CheckRewardedVideo(double pollRealSeconds, RewardedOutcome outcome) {
  // A poll period of zero would look again without ever letting a frame pass.
  const double period = pollRealSeconds > 0 ? pollRealSeconds : 0;
  while (readRewardStatus() == kWaiting) {
    if (period > 0) {
      co_await waitRealSeconds(period);
    } else {
      co_await waitFrame();
    }
  }
  const int32_t type = prefs().getInt(keys::kRewardType);
  const int32_t status = readRewardStatus();
  // Empty callbacks are skipped, so a caller may leave either one unset.
  if (status == kDone) {
    if (outcome.grant) outcome.grant(type);
  } else if (status == kFailed) {
    if (outcome.giveBack) outcome.giveBack();
  }
}

}  // namespace tg
