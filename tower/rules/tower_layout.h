#pragma once
// Where the tower's blocks go and which of them may be pulled. With s the block template's
// local scale, floors are s.y apart and the three blocks of a floor s.z apart; the tower's
// axis passes through (s.z, y, s.z), the lowest floor stands at height 0 and consecutive
// floors cross at right angles. A floor's orientation is 1 (blocks along x, unturned) or 0
// (turned 90 degrees about y).
//
// One layout for everything that builds a tower: the match controller, the demo tower, the
// physics tests and benchmarks.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tg {

inline constexpr int32_t kBlocksPerFloor = 3;

struct TowerPlacement {
  Vec3 position;
  Quat rotation;
};
// Block `k` (0..2) of floor `floor` for a floor orientation.
TowerPlacement towerBlockPlacement(Vec3 blockScale, int floor, int k, int orientation);

// A block's place in the tower.
struct BlockSpot {
  int32_t floor = 0;
  int32_t place = 0;  // 0..2 in placement order (the block's floorPos is place + 1; 1 is the middle)
  int32_t orientation = 0;
  bool operator==(const BlockSpot&) const = default;
};

// The top of the tower, which receives the re-spawned blocks: its floor, the blocks already
// re-spawned there and that floor's orientation (gameController's floorsReached, qtyInRow
// and orientation).
struct TowerTop {
  int32_t floorsReached = 0;
  int32_t qtyInRow = 0;
  int32_t orientation = 0;
  // Where the next re-spawned block goes; the top moves past it. A floor is left for the
  // next (with the other orientation) only when a fourth block needs a place, so a floor
  // just completed is not yet counted.
  BlockSpot placeNext();
};

class TowerLayout {
 public:
  static constexpr int32_t kDefaultFloors = 12;  // a tower asked for with no floors
  static constexpr int32_t kMinFloors = 10;      // the setup screen's range
  static constexpr int32_t kMaxFloors = 26;
  // The pull limit stands this many floor heights below the block placed last: that block's
  // floor and the one beneath it are locked.
  static constexpr float kLockedFloorsBelowTop = 1.5f;

  explicit TowerLayout(Vec3 blockScale) : scale_(blockScale) {}

  TowerPlacement placement(BlockSpot spot) const;
  // The pull limit once a block has been placed on `floor`.
  float pullLimitAfter(int32_t floor) const;
  // Blocks strictly below the limit may be pulled.
  static bool mayPull(float height, float pullLimit) { return height < pullLimit; }

  // The floors a tower asked for with `initFloors` has: 0 or less builds the default height.
  static int32_t floorsToBuild(int32_t initFloors);
  // A new tower of `floors` floors, three blocks a floor in placement order, its lowest
  // floor laid with `orientation`.
  static std::vector<BlockSpot> newTower(int32_t floors, int32_t orientation);
  // The orientation a build of `floors` floors from `orientation` leaves for the floor above
  // (one flip a floor): a rebuild goes on from there.
  static int32_t orientationAfter(int32_t floors, int32_t orientation);

 private:
  Vec3 scale_;
};

}  // namespace tg
