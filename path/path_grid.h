#pragma once
// The grid of one level: sizeX x sizeZ cells appended with x outer and z inner, so cell
// (x, z) is entry x * sizeZ + z. Lookups are by coordinates: the first entry whose x and z
// match. Coordinates no cell has answer false.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "path/pos.h"

namespace tg {

class PathGrid {
 public:
  // A fresh grid: the border ring is wall, every other cell undecided.
  void build(int32_t sizeX, int32_t sizeZ);
  void clear();

  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  const std::vector<POS>& cells() const { return cells_; }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }
  int32_t sizeX() const { return sizeX_; }
  int32_t sizeZ() const { return sizeZ_; }

  // The cell at (x, z), or null.
  const POS* find(int32_t x, int32_t z) const;
  POS* find(int32_t x, int32_t z);
  bool isWall(int32_t x, int32_t z) const;
  bool isPath(int32_t x, int32_t z) const;
  // Sets the flag on the cell at (x, z); nothing when there is none.
  void markFilled(int32_t x, int32_t z);
  void markDone(int32_t x, int32_t z);

  // The grid as text, one line per z from 0 up, one character per x from 0 up: '#' wall,
  // '.' path cell, 'S' the start cell (1, 1), '#' anything else (undecided cells are built as
  // walls).
  std::vector<std::string> rows() const;
  // The grid such text describes ('.' and 'S' path, anything else wall; lines of equal length).
  static PathGrid fromRows(const std::vector<std::string>& rows);

  int pathCount() const;
  int undecidedCount() const;
  // Path cells in percent of all cells, an integer division; 0 on an empty grid.
  int pathSharePercent() const;

 private:
  std::vector<POS> cells_;
  int32_t sizeX_ = 0;
  int32_t sizeZ_ = 0;
};

}  // namespace tg
