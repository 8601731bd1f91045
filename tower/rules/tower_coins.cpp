#include "tower/rules/tower_coins.h"

namespace tg {

int32_t MatchCoins::onHold() const { return floorCoins + turnCoins; }

MatchCoins matchCoins(int32_t floorsReached, int32_t initFloors, int32_t turns) {
  MatchCoins m;
  m.floorsBuilt = floorsReached - initFloors;
  m.turns = turns;
  m.turnCoins = kCoinsPerTurn * turns;
  m.floorCoins = kCoinsPerFloor * m.floorsBuilt;
  return m;
}

}  // namespace tg
