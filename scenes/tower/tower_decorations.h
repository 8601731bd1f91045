#pragma once
// The mode decorations beside the tower, one per mode: a bomb with a glowing fuse for Boom
// (its fuse burns down before the blast, and it flashes and is gone when it goes off:
// tower/tower_bomb.h), a pennant and a crate for Classic. Shapes only: no colliders, so
// nothing of the match touches them.
#include "platform/core/scene.h"

namespace tg {

void dressBoomDecoration(Scene& scene, GameObject& decoration, Vec3 at);
void dressClassicDecoration(Scene& scene, GameObject& decoration, Vec3 at);

}  // namespace tg
