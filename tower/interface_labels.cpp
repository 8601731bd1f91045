// The labels refreshed every frame: coins, floors, the current player, the stability readout.
#include "platform/core/platform_services.h"
#include "platform/sys/number_text.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/wallet.h"
#include "platform/ui/ui_elements.h"
#include "tower/game_config.h"
#include "tower/rules/tower_seats.h"

namespace tg {

namespace {

// The shortest text that reads back as the same float ("3.5", "0", "0.1234567").
std::string floatText(float v) {
  char buf[32];
  const auto r = toChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void setText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->setText(std::move(text));
}

}  // namespace

void interfaceController::onLateFrame() {
  const std::string coins = std::to_string(Wallet::coins(prefs()).balance());
  setText(userCoins, coins);
  setText(userCoins2, coins);
  showBuyOffer();
  gameController* g = gc.get();
  if (!g) return;
  setText(floorsReached, "FLOORS: " + std::to_string(g->floorsReached));
  setText(playerLbl, TowerSeats(MatchSetup::Config.players, MatchSetup::Config.playAlone).turnText(g->player));
  setText(coinsLbl, coins);
  if (info)
    setText(info, "Estabilidad: " + floatText(g->currentInstability()) +
                      "     Estabilidad/bloque: " + floatText(g->currentInstabilityAvg()));
}

}  // namespace tg
