#pragma once
#include "core/scene.h"

namespace tg {

void buildLauncherScene(Scene& scene);

}  // namespace tg
