#pragma once
// Which blocks the computer may take from a floor, counting only the floor's blocks that
// stand in the tower (neither on their way out nor carried): any block of a full floor; of a
// floor with its middle and one side block, only that side; nothing of a floor with one
// block, or with two sides and no middle. (The pull limit applies as well.)
#include <cstdint>

namespace tg {

class FloorShape {
 public:
  static constexpr int32_t kMiddle = 2;  // the floorPos of a floor's middle block

  // One more standing block on the floor, at place `floorPos` (1..3).
  void add(int32_t floorPos);
  // Whether the computer may take the floor's standing block at `floorPos`.
  bool computerMayTake(int32_t floorPos) const;

 private:
  int32_t standing_ = 0;
  bool middleStanding_ = false;
};

}  // namespace tg
