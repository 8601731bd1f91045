/*
 * Declares the one call that fills an empty scene with the tower game.
 */
#pragma once
#include "platform/core/scene.h"

namespace tg {

void buildTowerScene(Scene& scene);

}  // namespace tg
