#pragma once
// A reward control's request, as both games make it: put this on the game's controller,
// set the four callbacks at run time and call RequestRewarded(type) from the reward buttons.
#include <cstdint>
#include <functional>

#include "platform/core/behaviour.h"

namespace tg {

class RewardedRequester : public BehaviourOf<RewardedRequester> {
 public:
  bool useAds = true;
  double pollRealSeconds = 0.5;  // the tower game polls every 0.5 s, the path game every 0.25 s

  std::function<void()> disableControls;            // first thing of every request
  std::function<void()> grantedWithoutVideo;        // ads off: right after Done is written
  std::function<void(int32_t type)> grant;          // the poller read Done
  std::function<void()> giveBack;                   // the poller read Failed

  void RequestRewarded(int32_t type);
  // Whether this object's poller is still waiting.
  bool polling() const;

 private:
  SequenceId poller_ = 0;
};

}  // namespace tg
