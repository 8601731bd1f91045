// The rewarded bonuses: 250 points, a level skip, or the completed level's points again.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "path/map_generator.h"
#include "path/path_rules.h"
#include "services/preference_keys.h"
#include "services/rewarded_handshake.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {
constexpr double kPollRealSeconds = 0.25;
constexpr int32_t kBonusPoints = 250;

void setInteractable(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get())
    if (Button* b = g->get<Button>()) b->setInteractable(on);
}
}  // namespace

// Both offer panels are hidden and the skip button is disabled before the request starts, so no
// second request can be made from them while this one is pending.
void mapGenerator::RequestRewarded(int32_t type) {
  setInteractable(RequestSkipButton, false);
  setActive(panelRewardedX2, false);
  setActive(panelAddPoints, false);
  if (!beginRewardedRequest(type, useAds)) return;  // the running request's check gives the controls back
  if (!useAds) setInteractable(RequestSkipButton, true);
  startSequence(CheckRewardedVideo());
}

Sequence mapGenerator::CheckRewardedVideo() {
  RewardedOutcome outcome;
  outcome.grant = [this](int32_t type) {
    switch (type) {
      // With 40 points on hold the label reads +80 while 40 go to the store: the label shows the
      // doubled total, the store gets only the second half.
      case 2:
        if (pointsOnHold <= 0) break;  // nothing on hold: already doubled, or a skip
        setText(pointsEarned, "+" + std::to_string(saturatingAdd(pointsOnHold, pointsOnHold)) + " points earned");
        prefs().addInt(keys::kPoints, pointsOnHold);
        pointsOnHold = 0;  // one level's points are doubled once
        break;
      case 1:
        PartidaCompletada(false);
        showDoubleOffer();
        break;
      case 0:
        prefs().addInt(keys::kPoints, kBonusPoints);
        setText(skinsUserPoints, pointsText());
        showDoubleOffer();
        break;
      default: showDoubleOffer(); break;
    }
    // Each type ends up here, even type 2 with nothing on hold, because break leaves only the
    // switch.
    setInteractable(RequestSkipButton, true);
    setActive(panelAddPoints, true);
  };
  outcome.giveBack = [this] {
    setInteractable(RequestSkipButton, true);
    showDoubleOffer();
    setActive(panelAddPoints, true);
  };
  // The leading :: is needed: this member hides the free function of the same name. Both callbacks
  // hold a bare this, so the generator must outlive the sequence.
  co_await ::tg::CheckRewardedVideo(kPollRealSeconds, std::move(outcome));
}

}  // namespace tg
