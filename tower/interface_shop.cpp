// The design shop: the design shown on the setup screen bought with coins.
#include "platform/core/platform_services.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"

namespace tg {

void interfaceController::BuyDesign() {
  const int32_t coins = prefs().getInt(keys::kCoins);
  if (coins < kDesignPrice) return;
  // A design already owned is never paid for twice.
  if (prefs().getInt(keys::ownedSkin(curDesignIndex_)) == 1) return;
  if (gameController* g = gc.get()) g->audioBuy();
  prefs().setInt(keys::kCoins, coins - kDesignPrice);
  prefs().setInt(keys::ownedSkin(curDesignIndex_), 1);
  setDesign(0);
}

}  // namespace tg
