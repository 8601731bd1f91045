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

namespace tg {

void interfaceController::ShowFinishPanel() {
  gameController* g = gc.get();
  if (!g) return;
  if (Core::AllowInterstitial(0) && g->useAds) MediationAds::ShowPreloadedInterstitial();
  showOnly(panelFinish);
  // The resting view behind the finish screen takes in the whole tower, as on setup.
  if (Camera* cam = Camera::main(scene())) cam->setFieldOfView(kRestingFieldOfViewDegrees);
  if (GameObject* advice = g->unstableAdvice.get()) advice->setActive(false);
  const int32_t floors = g->floorsReached - MatchSetup::Config.initFloors;
  const int32_t turns = g->blocksDiscard;
  if (Label* l = finishBlocks.get())
    l->setText("You moved " + std::to_string(turns) + " blocks = " + std::to_string(kCoinsPerTurn * turns));
  if (Label* l = finishFloors.get())
    l->setText("You built " + std::to_string(floors) + " floors = " + std::to_string(kCoinsPerFloor * floors));
  coinsOnHold_ = kCoinsPerFloor * floors + kCoinsPerTurn * turns;
  startSequence(coinsCount(floors, kCoinsPerFloor));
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
