#pragma once
// Runs scenes frame after frame, headless or in the window; both switch scenes in the one
// step every runner takes after a frame (platform/core/running_scene.h).
#include <string>

#include "app/app_options.h"
#include "platform/core/scene_registry.h"
#include "platform/sys/settings.h"

namespace tg {

// Returns the process exit code.
int runHeadless(const AppOptions& options, const Settings& settings, const SceneRegistry& registry);
// The window (app/windowed_run.cpp), or in the browser build the page's canvas
// (app/web_run.cpp), where it never returns: the page runs it until it closes.
int runWindowed(const AppOptions& options, const Settings& settings, const SceneRegistry& registry);
// Sets up how the launcher's pictures of the games are drawn (before runWindowed).
void prepareGamePictures(const SceneRegistry& registry);
// --autoplay: hands the request to the game's own autoplayer.
int runAutoplay(const AppOptions& options, const Settings& settings);

}  // namespace tg
