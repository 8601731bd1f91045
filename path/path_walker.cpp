#include "path/path_walker.h"

#include "platform/sys/random.h"

namespace tg {

namespace {
bool horizontal(Direction d) { return d == Direction::Left || d == Direction::Right; }
}  // namespace

void PathWalker::begin(int32_t sizeX, int32_t sizeZ) {
  loops = 0;
  grid_->build(sizeX, sizeZ);
  cp = POS{1, 1};
  grid_->markDone(1, 1);
  d = ChooseDirection();
  PrevDir = int32_t(d);
  breakPath = false;
}

bool PathWalker::blocked(Direction dir) const {
  const POS n = neighbourOf(cp.x, cp.z, dir);
  return grid_->isWall(n.x, n.z);
}

Direction PathWalker::drawDirection(int a, int b) { return Direction(random_->range(a, b)); }

Direction PathWalker::ChooseDirection() {
  switch (PrevDir) {
    case -1: {
      // Redraw while blocked. On a grid too small to leave the start cell the draws would
      // never end: after enough tries the last one stands.
      Direction r = drawDirection(0, 4);
      for (int tries = 0; blocked(r) && tries < 256; ++tries) r = drawDirection(0, 4);
      return r;
    }
    case int32_t(Direction::Left):
    case int32_t(Direction::Right):
    case int32_t(Direction::Up):
    case int32_t(Direction::Down): {
      const bool turnToZ = horizontal(Direction(PrevDir));
      const Direction first = turnToZ ? Direction::Up : Direction::Left;
      const Direction second = turnToZ ? Direction::Down : Direction::Right;
      const bool firstBlocked = blocked(first);
      const bool secondBlocked = blocked(second);
      if (!firstBlocked && !secondBlocked) return turnToZ ? drawDirection(2, 4) : drawDirection(0, 2);
      if (firstBlocked != secondBlocked) return firstBlocked ? second : first;
      return drawDirection(0, 4);
    }
    default: return drawDirection(0, 4);
  }
}

WalkStep PathWalker::step() {
  WalkStep out;
  breakPath = random_->range(0, 100) < breakPathChance;
  const POS next = neighbourOf(cp.x, cp.z, d);
  if (breakPath) {
    // Never a wall on the path: a step onto a path cell goes on as an ordinary step.
    if (!grid_->isPath(next.x, next.z)) {
      grid_->markFilled(next.x, next.z);
      out.wallAdded = true;
      out.wall = next;
    } else {
      breakPath = false;
    }
  }
  // Outside the grid counts as wall, so a walk on a grid too small for it still ends.
  if (!grid_->find(next.x, next.z) || grid_->isWall(next.x, next.z)) {
    breakPath = true;
  } else {
    cp = next;
    grid_->markDone(next.x, next.z);
    out.moved = true;
    out.to = next;
  }
  if (breakPath) {
    ++loops;
    if (grid_->undecidedCount() == 0 || loops >= kMaxStraightRuns) {
      out.finished = true;
    } else {
      d = ChooseDirection();
      PrevDir = int32_t(d);
      breakPath = false;
    }
  }
  return out;
}

void PathWalker::runToEnd() {
  while (!step().finished) {
  }
}

}  // namespace tg
