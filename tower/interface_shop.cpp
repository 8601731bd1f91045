// The design shop: the design shown on the setup screen bought with coins. The offer looks
// disabled while the coins do not reach the price; a press on it then says how many are missing.
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/store/preference_store.h"
#include "services/preference_keys.h"
#include "services/wallet.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/ui/ui_elements.h"
#include "tower/rules/tower_coins.h"

namespace tg {

void interfaceController::BuyDesign() {
  // A design already owned is never paid for twice.
  if (prefs().getInt(keys::ownedSkin(curDesignIndex_)) == 1) return;
  Wallet wallet = Wallet::coins(prefs());
  const int32_t had = wallet.balance();
  if (!wallet.spend(kDesignPrice)) {
    // The offer looks disabled; a press on it still says what is missing.
    playDenied();
    // Enough coins but refused: another copy of the game was saving, and may be spending them.
    flashMessage(setupMessage, had >= kDesignPrice ? std::string("Not bought this time: try again")
                                                   : std::to_string(int64_t(kDesignPrice) - had) + " more coins needed");
    return;
  }
  if (gameController* g = gc.get()) g->audioBuy();
  prefs().setInt(keys::ownedSkin(curDesignIndex_), 1);
  setDesign(0);
  flashMessage(setupMessage, "Design " + std::to_string(curDesignIndex_ + 1) + " is yours: " +
                                 std::to_string(wallet.balance()) + " coins left");
}

void interfaceController::showBuyOffer() {
  GameObject* offer = panelBuyDesign.get();
  Button* b = offer ? offer->get<Button>() : nullptr;
  if (!b) return;
  b->setInteractable(Wallet::coins(prefs()).balance() >= kDesignPrice);
  if (!b->onDeniedPress) {
    const Ref<interfaceController> self(this);
    b->onDeniedPress = [self] {
      if (interfaceController* c = self.get()) c->BuyDesign();
    };
  }
}

}  // namespace tg
