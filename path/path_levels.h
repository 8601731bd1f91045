#pragma once
// The path game's level sizes and ball skin colours, read from the preferences at every call.
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

class PathLevels {
 public:
  PathLevels() = delete;
  // The current level: "LVL" at every call, 1 when the store holds less (or no number).
  static int32_t CurrentLevel();
  // Grid width and depth of the current level, read from "LVL" at every call.
  static int32_t GetXsize();
  static int32_t GetZsize();
  // The same for a given level number.
  static int32_t xSizeOf(int32_t level);
  static int32_t zSizeOf(int32_t level);
  static int32_t InitialX() { return 10; }  // width of the first levels
  static int32_t InitialZ() { return 8; }   // depth of the first levels
  // The colour of ball skin `skinIndex` (alpha 1); skin 0's colour for an unknown number.
  static Color GetSkinColor(int32_t skinIndex);
};

}  // namespace tg
