#pragma once
#include "platform/core/scene.h"

namespace tg {

void buildPathScene(Scene& scene);
// The path scene playing its first level to the completion panel by itself ("path-completed"),
// and with the skins panel open ("path-skins"): for pictures and demos.
void buildPathCompletedScene(Scene& scene);
void buildPathSkinsScene(Scene& scene);

}  // namespace tg
