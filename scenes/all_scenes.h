#pragma once
#include "core/scene_registry.h"

namespace tg {

// Every scene of the program: "launcher", "tower", "path" and "demo".
void registerAllScenes(SceneRegistry& registry);

}  // namespace tg
