/*
 * Works out a finished match's coins from three counts and words the result lines; it pays nothing
 * itself.
 */
#include "tower/rules/tower_coins.h"

namespace tg {

int32_t MatchCoins::onHold() const { return floorCoins + turnCoins; }

namespace {
std::string counted(int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string MatchCoins::blocksLine() const {
  return "You moved " + counted(turns, "block", "blocks") + " = " + std::to_string(turnCoins);
}

std::string MatchCoins::floorsLine() const {
  return "You built " + counted(floorsBuilt, "floor", "floors") + " = " + std::to_string(floorCoins);
}

MatchCoins matchCoins(int32_t floorsReached, int32_t initFloors, int32_t turns) {
  MatchCoins m;
  // Reaching floor 14 from 12 initial floors gives 2 built, so 16 floor coins; 7 turns add 14, and
  // onHold is 30.
  m.floorsBuilt = floorsReached - initFloors;
  m.turns = turns;
  m.turnCoins = kCoinsPerTurn * turns;
  m.floorCoins = kCoinsPerFloor * m.floorsBuilt;
  return m;
}

}  // namespace tg
