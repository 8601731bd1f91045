// The finish screen: the result lines, the interstitial, and the floor coins counted in.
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
#include "tower/rules/tower_coins.h"

namespace tg {

void interfaceController::ShowFinishPanel() {
  gameController* g = gc.get();
  if (!g) return;
  if (Core::AllowInterstitial(0) && g->useAds) MediationAds::ShowPreloadedInterstitial();
  showOnly(panelFinish);
  // The resting view behind the finish screen takes in the whole tower, as on setup.
  if (Camera* cam = Camera::main(scene())) cam->setFieldOfView(kRestingFieldOfViewDegrees);
  if (GameObject* advice = g->unstableAdvice.get()) advice->setActive(false);
  const MatchCoins match = matchCoins(g->floorsReached, MatchSetup::Config.initFloors, g->blocksDiscard);
  if (Label* l = finishBlocks.get())
    l->setText("You moved " + std::to_string(match.turns) + " blocks = " + std::to_string(match.turnCoins));
  if (Label* l = finishFloors.get())
    l->setText("You built " + std::to_string(match.floorsBuilt) + " floors = " + std::to_string(match.floorCoins));
  coinsOnHold_ = match.onHold();
  startSequence(coinsCount(match.floorsBuilt, kCoinsPerFloor));
  for (const Ref<Button>* b : {&doubleText, &doubleImg})
    if (GameObject* o = b->object().get()) o->setActive(true);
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
