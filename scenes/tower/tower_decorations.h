#pragma once
// The mode decorations beside the tower, one per mode: a bomb with a glowing fuse for Boom,
// a pennant and a crate for Classic. Shapes only: no colliders, so nothing of the match
// touches them.
#include "platform/core/scene.h"

namespace tg {

void dressBoomDecoration(Scene& scene, GameObject& decoration, Vec3 at);
void dressClassicDecoration(Scene& scene, GameObject& decoration, Vec3 at);

}  // namespace tg
