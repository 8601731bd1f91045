#pragma once
// The tower scene's tags (see services/scene_tags.h for the shared ones).
#include "services/scene_tags.h"

namespace tg::tags {

inline constexpr const char* kGameController = "GameController";            // gameController
inline constexpr const char* kInterfaceController = "interfaceController";  // the screens
inline constexpr const char* kAvoidTouchscreen = "avoidTouchscreen";        // shields from pinches

}  // namespace tg::tags
