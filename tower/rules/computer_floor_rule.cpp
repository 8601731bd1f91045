/*
 * Tallies a floor's standing blocks through add, all of them before computerMayTake is asked about
 * any.
 */
#include "tower/rules/computer_floor_rule.h"

namespace tg {

void FloorShape::add(int32_t floorPos) {
  ++standing_;
  if (floorPos == kMiddle) middleStanding_ = true;
}

bool FloorShape::computerMayTake(int32_t floorPos) const {
  if (standing_ == 3) return true;
  return standing_ == 2 && floorPos != kMiddle && middleStanding_;
}

}  // namespace tg
