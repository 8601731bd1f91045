#include "tower/rules/tower_seats.h"

#include "services/wallet.h"
#include "tower/rules/tower_coins.h"

namespace tg {

int32_t TowerSeats::playersInMatch(int32_t players, bool playAlone) {
  return players == 1 && !playAlone ? 2 : players;
}

TurnPassed TowerSeats::finishTurn(int32_t player, int32_t turnsDone, bool paid) const {
  TurnPassed next;
  next.player = after(player);
  next.turnsDone = saturatingAdd(turnsDone, 1);
  next.coins = paid ? kCoinsPerTurn : 0;
  next.computerStarts = computerPlays(next.player);
  return next;
}

}  // namespace tg
