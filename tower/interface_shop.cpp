// The design shop: the design shown on the setup screen bought with coins.
#include "platform/core/platform_services.h"
#include "platform/store/preference_store.h"
#include "services/preference_keys.h"
#include "services/wallet.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "tower/rules/tower_coins.h"

namespace tg {

void interfaceController::BuyDesign() {
  // A design already owned is never paid for twice.
  if (prefs().getInt(keys::ownedSkin(curDesignIndex_)) == 1) return;
  if (!Wallet::coins(prefs()).spend(kDesignPrice)) return;  // too few coins: nothing, not a sound
  if (gameController* g = gc.get()) g->audioBuy();
  prefs().setInt(keys::ownedSkin(curDesignIndex_), 1);
  setDesign(0);
}

}  // namespace tg
