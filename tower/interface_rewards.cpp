// The rewarded bonuses: doubling the last match's coins, or a fixed coin reward.
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "platform/core/platform_services.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/rewarded_requester.h"
#include "services/show_text_for_seconds.h"
#include "services/wallet.h"
#include "platform/ui/ui_elements.h"
#include "tower/rules/tower_coins.h"

namespace tg {

void interfaceController::setRewardControlsInteractable(bool on) {
  for (const Ref<Button>* b : {&panelRewardCoins, &doubleText, &doubleImg})
    if (Button* button = b->get()) button->setInteractable(on);
}

void interfaceController::RequestRewarded(int32_t type) {
  RewardedRequester* r = rewarded.get();
  if (!r) return;
  gameController* g = gc.get();
  r->useAds = g ? g->useAds : true;
  r->pollRealSeconds = kRewardPollRealSeconds;
  r->disableControls = [this] { setRewardControlsInteractable(false); };
  r->grantedWithoutVideo = nullptr;
  r->grant = [this](int32_t rewardType) {
    int32_t add = 0;
    if (rewardType == 1) add = kRewardCoins;
    if (rewardType == 0) {
      add = coinsOnHold_;
      coinsOnHold_ = 0;  // a match's coins are doubled once, whatever calls come later
    }
    Wallet::coins(prefs()).add(add);
    if (gameController* c = gc.get()) c->audioBuy();
    setRewardControlsInteractable(true);
    // A match's coins are doubled at most once.
    for (const Ref<Button>* b : {&doubleText, &doubleImg})
      if (GameObject* o = b->object().get()) o->setActive(false);
  };
  r->giveBack = [this] {
    setRewardControlsInteractable(true);
    // A press that brought nothing still gets an answer, inside the card that was pressed.
    flashMessage(isShown(panelFinish) ? finishMessage : setupMessage, "No reward: the video was skipped");
  };
  r->RequestRewarded(type);
}

}  // namespace tg
