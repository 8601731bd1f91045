#pragma once
#include "platform/core/scene.h"

namespace tg {

// A still picture that pins the world conventions: a camera looking straight down with
// rotation (90, -90, 0) over a red marker on +z and a blue one on -x (red shows to the right
// of the centre, blue above it).
void buildConventionsScene(Scene& scene);

}  // namespace tg
