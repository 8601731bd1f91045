// The finish screen: after the fallen tower has been seen, the interstitial, the result
// lines, who knocked the tower over, and the floor coins counted in.
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "services/core.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/mediation_ads.h"
#include "services/wallet.h"
#include "platform/ui/ui_elements.h"
#include "tower/game_config.h"
#include "tower/rules/match_end.h"
#include "tower/rules/tower_coins.h"
#include "tower/rules/tower_seats.h"

namespace tg {

void interfaceController::ShowFinishPanel() {
  if (!gc.get()) return;
  scene().sequences().stop(finishWait_);
  finishWait_ = startSequence(finishAfterCollapse());
}

bool interfaceController::watchingCollapse() const {
  return finishWait_ != 0 && scene().sequences().running(finishWait_);
}

Sequence interfaceController::finishAfterCollapse() {
  const double endedAt = scene().time().realSeconds;
  for (;;) {
    gameController* g = gc.get();
    if (!g) co_return;
    // Paused meanwhile: the watch goes on once play resumes.
    const bool paused = isShown(panelOptions);
    if (!paused && collapseSeen(scene().time().realSeconds - endedAt, g->fastestBlockSpeed())) break;
    co_await waitFrame();
  }
  showFinishNow();
}

void interfaceController::showFinishNow() {
  gameController* g = gc.get();
  if (!g) return;
  if (Core::AllowInterstitial(0) && g->useAds) MediationAds::ShowPreloadedInterstitial();
  showOnly(panelFinish);
  // The resting view behind the finish screen takes in the whole tower, as on setup.
  if (Camera* cam = Camera::main(scene())) cam->setFieldOfView(kRestingFieldOfViewDegrees);
  if (GameObject* advice = g->unstableAdvice.get()) advice->setActive(false);
  const MatchCoins match = matchCoins(g->floorsReached, MatchSetup::Config.initFloors, g->blocksDiscard);
  if (Label* l = finishBlocks.get()) l->setText(match.blocksLine());
  if (Label* l = finishFloors.get()) l->setText(match.floorsLine());
  // Among several people at one device, the one who brought it down is named.
  const TowerSeats seats(MatchSetup::Config.players, MatchSetup::Config.playAlone);
  const int32_t culprit = g->seatThatMovedLast();
  if (Label* l = finishKnockedOver.get()) {
    const bool named = seats.humanSeats() > 1 && culprit > 0;
    if (named)
      l->setText((seats.computerPlays(culprit) ? std::string("The computer") : seats.seatName(culprit)) +
                 " knocked the tower over");
    l->gameObject().setActive(named);
  }
  coinsOnHold_ = match.onHold();
  startSequence(coinsCount(match.floorsBuilt, kCoinsPerFloor));
  for (const Ref<Button>* b : {&doubleText, &doubleImg})
    if (GameObject* o = b->object().get()) o->setActive(match.doublingOffered());
}

Sequence interfaceController::coinsCount(int32_t floors, int32_t floorValue) {
  co_await WaitGameSeconds{kCountStartGameSeconds};
  for (int32_t x = 0; x < floors; ++x) {
    if (gameController* g = gc.get()) g->audioCoinCount();
    Wallet::coins(prefs()).add(floorValue);
    co_await WaitGameSeconds{kCountStepGameSeconds};
  }
}

}  // namespace tg
