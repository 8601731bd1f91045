#pragma once
#include "core/scene.h"

namespace tg {

void buildPathScene(Scene& scene);

}  // namespace tg
