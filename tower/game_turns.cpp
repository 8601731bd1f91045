// Turns and coins: a freed block passes the turn to the next seat, pays a human's turn and
// hands seat 2 to the computer when the match is played against it.
#include "services/core.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/wallet.h"
#include "services/show_text_for_seconds.h"
#include "tower/game_config.h"

namespace tg {

void gameController::TurnFinished(bool ignorePoints) {
  if (!ignorePoints) {
    Wallet::coins(prefs()).add(kCoinsPerTurn);
    if (interfaceController* ui = UI.get())
      if (showTextForSeconds* flash = ui->addCoin.get()) flash->ShowIt("+2", 2, 4, 2);
  }
  const int32_t next = player + 1;
  blocksDiscard = saturatingAdd(blocksDiscard, 1);
  if (next > MatchSetup::Config.players) {
    player = 1;
    return;
  }
  player = next;
  // A turn finished after the end of a match (a block let go behind the finish screen)
  // starts no computer turn: nobody is playing any more.
  if (player == 2 && !MatchSetup::Config.playAlone && gameStatus == GameStatus::Playing)
    cpuTurn_ = startSequence(TurnCPU(matchSerial_));
}

}  // namespace tg
