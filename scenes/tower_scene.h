#pragma once
#include "core/scene.h"

namespace tg {

void buildTowerScene(Scene& scene);

}  // namespace tg
