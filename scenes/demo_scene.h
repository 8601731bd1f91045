#pragma once
#include "core/scene.h"

namespace tg {

void buildDemoScene(Scene& scene);

}  // namespace tg
