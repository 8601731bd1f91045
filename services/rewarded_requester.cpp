/*
 * Runs a reward request from control to outcome: it disables the controls, begins the handshake
 * and, if that is accepted, starts the poller that delivers the result.
 */
#include "services/rewarded_requester.h"

#include "platform/core/scene.h"
#include "services/rewarded_handshake.h"

namespace tg {

void RewardedRequester::RequestRewarded(int32_t type) {
  if (disableControls) disableControls();
  if (!beginRewardedRequest(type, useAds)) return;
  if (!useAds && grantedWithoutVideo) grantedWithoutVideo();
  poller_ = startSequence(CheckRewardedVideo(pollRealSeconds, RewardedOutcome{grant, giveBack}));
}

bool RewardedRequester::polling() const {
  return poller_ != 0 && scene().sequences().running(poller_);
}

}  // namespace tg
