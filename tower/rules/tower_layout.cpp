/*
 * Turns floor, place and orientation numbers into block positions. newTower lists the spots of a
 * fresh tower, placement makes each one a position, and placeNext hands out spots at the top.
 */
#include "tower/rules/tower_layout.h"

namespace tg {

TowerPlacement towerBlockPlacement(Vec3 s, int floor, int k, int orientation) {
  const float f = float(floor);
  if (orientation == 1) return {{s.z, s.y * f, s.z * float(k)}, quatFromEulerDegrees({0, 0, 0})};
  // The row runs along x here; the middle block, k = 1, lands on the tower's axis in either
  // orientation.
  return {{s.z * float(k), s.y * f, s.z}, quatFromEulerDegrees({0, 90, 0})};
}

BlockSpot TowerTop::placeNext() {
  if (qtyInRow >= kBlocksPerFloor) {
    floorsReached += 1;
    orientation = 1 - orientation;
    qtyInRow = 0;
  }
  const BlockSpot spot{floorsReached, qtyInRow, orientation};
  qtyInRow += 1;
  return spot;
}

TowerPlacement TowerLayout::placement(BlockSpot spot) const {
  return towerBlockPlacement(scale_, spot.floor, spot.place, spot.orientation);
}

float TowerLayout::pullLimitAfter(int32_t floor) const {
  // With s.y = 1 and floor 12 the limit is 10.5: floor 10 may be pulled, floor 11 may not.
  return scale_.y * float(floor) - kLockedFloorsBelowTop * scale_.y;
}

int32_t TowerLayout::floorsToBuild(int32_t initFloors) { return initFloors > 0 ? initFloors : kDefaultFloors; }

std::vector<BlockSpot> TowerLayout::newTower(int32_t floors, int32_t orientation) {
  std::vector<BlockSpot> spots;
  for (int32_t f = 0; f < floors; ++f) {
    for (int32_t k = 0; k < kBlocksPerFloor; ++k) spots.push_back({f, k, orientation});
    orientation = 1 - orientation;
  }
  return spots;
}

int32_t TowerLayout::orientationAfter(int32_t floors, int32_t orientation) {
  // Two flips cancel, so only an odd number of floors changes the orientation.
  return floors > 0 && floors % 2 == 1 ? 1 - orientation : orientation;
}

}  // namespace tg
