#pragma once
#include "platform/core/scene_registry.h"

namespace tg {

// Every scene of the program: "launcher", "tower", "path", "path-completed" and "path-skins"
// (the path scene playing itself to its completion panel, and with its skins panel open),
// "demo", "demo-still" (the demo
// with its motion paused), "demo-push" (the demo pushed after a second) and "conventions" (a still picture of the world conventions).
void registerAllScenes(SceneRegistry& registry);

}  // namespace tg
