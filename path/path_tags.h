#pragma once
// The path scene's tags (see services/scene_tags.h for the shared ones).
#include "services/scene_tags.h"

namespace tg::tags {

inline constexpr const char* kMapGenerator = "mapGenerator";          // mapGenerator
inline constexpr const char* kPlayerController = "playerController";  // controls
inline constexpr const char* kPlayer = "Player";                      // the ball
// The tiles compare the lower-cased tag of what touches them with this.
inline constexpr const char* kPlayerLowerCase = "player";
inline constexpr const char* kFloorColor = "floorColor";      // colour tiles
inline constexpr const char* kFloor = "floor";                // floor tiles
inline constexpr const char* kTransparentHelper = "transpHelper";  // camera-fit markers

}  // namespace tg::tags
