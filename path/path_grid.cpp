/*
 * Keeps a level's cells in one flat list and answers questions about them by coordinates. Each
 * cell has two flags, filled for wall and done for path; with neither set it is undecided. build()
 * decides only the border, the mark calls then set flags one by one, and the counts and the text
 * form are worked out from the flags at each call.
 */
#include "path/path_grid.h"

#include <algorithm>
#include <utility>

namespace tg {

void PathGrid::build(int32_t sizeX, int32_t sizeZ) {
  cells_.clear();
  sizeX_ = std::max(sizeX, 0);
  sizeZ_ = std::max(sizeZ, 0);
  cells_.reserve(size_t(sizeX_) * size_t(sizeZ_));
  for (int32_t x = 0; x < sizeX_; ++x)
    for (int32_t z = 0; z < sizeZ_; ++z) {
      // For a 10 x 8 grid the border is x 0 or 9 and z 0 or 7, which leaves 8 x 6 = 48 undecided
      // cells.
      const bool border = x == 0 || z == 0 || x == sizeX_ - 1 || z == sizeZ_ - 1;
      cells_.push_back(POS{x, z, border, false});
    }
}

void PathGrid::clear() {
  cells_.clear();
  sizeX_ = sizeZ_ = 0;
}

const POS* PathGrid::find(int32_t x, int32_t z) const {
  // The list is built in order, so the cell sits at its index; the scan is the fallback for
  // coordinates outside the grid (none has them).
  if (x < 0 || z < 0 || x >= sizeX_ || z >= sizeZ_) return nullptr;
  // With sizeZ 8, cell (2, 3) is entry 2 * 8 + 3 = 19.
  const size_t i = size_t(x) * size_t(sizeZ_) + size_t(z);
  if (i < cells_.size() && cells_[i].x == x && cells_[i].z == z) return &cells_[i];
  for (const POS& p : cells_)
    if (p.x == x && p.z == z) return &p;
  return nullptr;
}

// Casting const away is allowed here because this overload runs only on a non-const grid, whose
// cells are not const either.
POS* PathGrid::find(int32_t x, int32_t z) { return const_cast<POS*>(std::as_const(*this).find(x, z)); }

// False for an undecided cell as well, so a cell that is not a wall is not necessarily path.
bool PathGrid::isWall(int32_t x, int32_t z) const {
  const POS* p = find(x, z);
  return p && p->filled;
}

bool PathGrid::isPath(int32_t x, int32_t z) const {
  const POS* p = find(x, z);
  return p && p->done;
}

// Sets this one flag and leaves done as it was; markDone() likewise leaves filled alone.
void PathGrid::markFilled(int32_t x, int32_t z) {
  if (POS* p = find(x, z)) p->filled = true;
}

void PathGrid::markDone(int32_t x, int32_t z) {
  if (POS* p = find(x, z)) p->done = true;
}

std::vector<std::string> PathGrid::rows() const {
  std::vector<std::string> out(size_t(sizeZ_), std::string(size_t(sizeX_), ' '));
  for (const POS& p : cells_) {
    char c = p.done ? '.' : '#';  // undecided cells are built as walls
    if (p.done && p.x == 1 && p.z == 1) c = 'S';
    out[size_t(p.z)][size_t(p.x)] = c;
  }
  return out;
}

PathGrid PathGrid::fromRows(const std::vector<std::string>& rows) {
  PathGrid g;
  const int32_t depth = int32_t(rows.size());
  // The first line sets the width: a shorter line is filled up with wall, and the excess of a
  // longer one is ignored.
  const int32_t width = rows.empty() ? 0 : int32_t(rows.front().size());
  g.build(width, depth);
  for (POS& p : g.cells_) {
    const std::string& line = rows[size_t(p.z)];
    const char c = size_t(p.x) < line.size() ? line[size_t(p.x)] : '#';
    p.done = c == '.' || c == 'S';
    // No cell stays undecided, so a grid sent through rows() and back has its undecided cells
    // turned into walls.
    p.filled = !p.done;
  }
  return g;
}

int PathGrid::pathCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(), [](const POS& p) { return p.done; }));
}

int PathGrid::undecidedCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(), [](const POS& p) { return !p.done && !p.filled; }));
}

int PathGrid::pathSharePercent() const {
  // 23 path cells of 80 give 2300 / 80 = 28. The lower bound of 1 avoids a division by zero on an
  // empty grid.
  return pathCount() * 100 / std::max<int>(1, int(cells_.size()));
}

}  // namespace tg
