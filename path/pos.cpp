/*
 * Gives a direction its fixed English name, or "?" for a value outside the four.
 */
#include "path/pos.h"

namespace tg {

const char* directionName(Direction d) {
  switch (d) {
    case Direction::Left: return "Left";
    case Direction::Right: return "Right";
    case Direction::Up: return "Up";
    case Direction::Down: return "Down";
  }
  return "?";
}

}  // namespace tg
