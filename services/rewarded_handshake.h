#pragma once
// The rewarded-video handshake between a game and the ad services. They never call each
// other back: a game's reward control writes the request ("REWARD_TYPE", then
// "REWARD_STATUS" = Waiting) and starts a poller; the ad service and its event handlers,
// possibly on another thread, write the outcome; the poller waits in real time until the
// status leaves Waiting and then grants the reward or gives the controls back.
//
// A game's RequestRewarded(type) does, in this order: make its reward controls unusable,
// beginRewardedRequest(type, useAds) (stop here when it answers false: a request is running
// and its poller gives the controls back), then start CheckRewardedVideo as a sequence of
// the requesting object. RewardedRequester (rewarded_requester.h) packs this up.
#include <cstdint>
#include <functional>

#include "platform/core/sequence.h"

namespace tg {

// Steps 2 to 5 of a request. False, with nothing written, when a request is already waiting.
// Otherwise writes the type and Waiting, then asks the mediation service for a video when
// `useAds` is set, or writes Done (the reward without a video) when it is not. An outcome
// that is known at once is therefore stored before the poller's first check.
bool beginRewardedRequest(int32_t type, bool useAds);

struct RewardedOutcome {
  std::function<void(int32_t type)> grant;  // Done: grant this reward, then give the controls back
  std::function<void()> giveBack;           // Failed: give the controls back, no reward
};

// The poller. Checks at once, then every `pollRealSeconds` of real time (so a paused game
// does not delay it) while the status is Waiting; then reads the type and the status again
// and acts once on Done or Failed (any other value: nothing). It never writes the status.
Sequence CheckRewardedVideo(double pollRealSeconds, RewardedOutcome outcome);

}  // namespace tg
