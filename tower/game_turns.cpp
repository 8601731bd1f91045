// Turns and coins: a freed block passes the turn to the next seat, pays a human's turn and
// hands seat 2 to the computer when the match is played against it (the rules: tower_seats).
#include <string>

#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "services/show_text_for_seconds.h"
#include "services/wallet.h"
#include "tower/game_config.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "tower/rules/tower_seats.h"

namespace tg {

namespace {
TowerSeats seatsOfThisMatch() { return TowerSeats(MatchSetup::Config.players, MatchSetup::Config.playAlone); }
}  // namespace

bool gameController::computersTurn() const { return seatsOfThisMatch().computerPlays(player); }

void gameController::TurnFinished(bool ignorePoints) {
  const TurnPassed next = seatsOfThisMatch().finishTurn(player, blocksDiscard, !ignorePoints);
  if (next.coins > 0) {
    Wallet::coins(prefs()).add(next.coins);
    if (interfaceController* ui = UI.get())
      if (showTextForSeconds* flash = ui->addCoin.get()) flash->ShowIt("+" + std::to_string(next.coins), 2, 4, 2);
  }
  player = next.player;
  blocksDiscard = next.turnsDone;
  // A turn finished after the end of a match (a block let go behind the finish screen)
  // starts no computer turn: nobody is playing any more.
  if (next.computerStarts && gameStatus == GameStatus::Playing) cpuTurn_ = startSequence(TurnCPU(matchSerial_));
}

}  // namespace tg
