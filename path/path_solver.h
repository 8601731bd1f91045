#pragma once
// Solves a generated level by slides alone, without the walk that made it: which swipes, in
// order, carry the ball from (1, 1) over every path cell. Used by the autoplayer, and by the
// tests to show that every generated level can be completed.
//
// The ball rests only on cells where a slide stopped; the slides between resting cells form
// a directed graph. A play is a walk in it, which passes its strongly connected parts in one
// order along the graph of parts: within a part every slide can be made, and one slide leads
// on to the next part. The solver looks for a chain of parts whose slides cover every path
// cell, then writes out the swipes. It also tells a level that has become a dead end.
#include <optional>
#include <vector>

#include "path/path_grid.h"
#include "path/pos.h"

namespace tg {

struct SlideResult {
  POS stop;                 // where the ball comes to rest
  std::vector<POS> passed;  // the cells it entered on the way, in order
};

// A slide from (x, z) in `d` over path cells until the next cell is not a path cell.
SlideResult slideFrom(const PathGrid& grid, POS from, Direction d);

// Swipes that cover every path cell from (1, 1); none when the level cannot be completed.
std::optional<std::vector<Direction>> solveLevel(const PathGrid& grid);

// Whether playing `moves` from (1, 1) passes over every path cell.
bool movesCoverLevel(const PathGrid& grid, const std::vector<Direction>& moves);

// Whether the ball resting on `ball` can still reach every one of `tiles`: each lies on some
// slide from a cell the ball can come to rest on (the ball's own cell counts as reached).
// A level where a tile left can never be reached is a dead end: only a retry (or a skip)
// leads on.
bool everyTileReachable(const PathGrid& grid, POS ball, const std::vector<POS>& tiles);

}  // namespace tg
