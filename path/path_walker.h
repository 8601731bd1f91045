#pragma once
// The random walk that makes a level: from cell (1, 1) it runs straight until the cell ahead
// is a wall, sometimes dropping a new wall just ahead of itself, and after each straight run
// turns, preferring the other axis. Every cell it passes joins the path, so the ball (which
// also slides until a wall) can always retrace it.
//
// The walker advances one step at a time so that a preview can show the walk as it goes;
// without a preview the caller steps it to the end at once.
#include <cstdint>

#include "path/path_grid.h"
#include "path/pos.h"

namespace tg {

class Random;

struct WalkStep {
  bool wallAdded = false;  // a wall was dropped at `wall`
  POS wall;
  bool moved = false;      // the walker stepped onto `to`
  POS to;
  bool finished = false;   // that was the walk's last step
};

class PathWalker {
 public:
  static constexpr int32_t kMaxStraightRuns = 101;

  PathWalker(PathGrid& grid, Random& random) : grid_(&grid), random_(&random) {}

  int32_t breakPathChance = 10;  // percent, per step, of dropping a wall ahead
  // The direction of the current straight run; -1 before the first run. It carries over
  // from one walk to the next, as the first run turns relative to the last one.
  int32_t PrevDir = -1;
  POS cp;                  // the walker's current cell
  int32_t loops = 0;       // finished straight runs
  Direction d = Direction::Right;
  bool breakPath = false;  // the current straight run ends at this step

  // A fresh grid of sizeX x sizeZ, the walker on (1, 1) and the first direction chosen.
  void begin(int32_t sizeX, int32_t sizeZ);
  // One step of the current straight run, and the turn after it when the run ended.
  WalkStep step();
  // Steps to the end (no preview).
  void runToEnd();

  Direction ChooseDirection();
  bool blocked(Direction dir) const;

 private:
  Direction drawDirection(int a, int b);
  PathGrid* grid_;
  Random* random_;
};

}  // namespace tg
