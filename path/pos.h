#pragma once
// One cell of a path-game grid and the four directions the walk and the ball move in.
// Cell (x, z) is centred at world (x, 0, z), one world unit a side.
#include <cstdint>

namespace tg {

struct POS {
  int32_t x = 0;
  int32_t z = 0;
  bool filled = false;  // a wall
  bool done = false;    // on the path: the ball may stand here and must pass over it
};

enum class Direction : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// The cell next to (x, z) in `d`: Left/Right change x, Up lowers z, Down raises it.
constexpr POS neighbourOf(int32_t x, int32_t z, Direction d) {
  switch (d) {
    case Direction::Left: return POS{x - 1, z};
    case Direction::Right: return POS{x + 1, z};
    case Direction::Up: return POS{x, z - 1};
    case Direction::Down: return POS{x, z + 1};
  }
  return POS{x, z};
}

const char* directionName(Direction d);

}  // namespace tg
