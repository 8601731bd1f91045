#pragma once
#include <string>

#include "platform/core/scene.h"

namespace tg {

// A game's screen until the game itself is built: its name, what it will be, and the way back
// to the launcher.
void buildComingSoonScene(Scene& scene, const std::string& game, const std::string& promise, Color bottom, Color top);

}  // namespace tg
