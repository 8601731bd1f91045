#pragma once
// Runs scenes frame after frame, headless or in the window, and switches scenes when one
// asks for another at the end of a frame.
#include <string>

#include "app/app_options.h"
#include "platform/core/scene_registry.h"
#include "platform/sys/settings.h"

namespace tg {

// Returns the process exit code.
int runHeadless(const AppOptions& options, const Settings& settings, const SceneRegistry& registry);
int runWindowed(const AppOptions& options, const Settings& settings, const SceneRegistry& registry);
// --autoplay: hands the request to the game's own autoplayer.
int runAutoplay(const AppOptions& options, const Settings& settings);

}  // namespace tg
