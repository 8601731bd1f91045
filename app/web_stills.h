#pragma once
// The launcher's pictures of the games drawn in the page itself (a page starts no other
// programs): each game's scene is built beside the launcher and run headless for the frames
// a child run would take, a few each animation frame, then drawn on the CPU. While it runs it
// has platform services of its own (an empty store in memory, the fixed seed, no links, no ad
// networks) and is not heard, so the player's progress, the launcher's screen and its sound
// stay as they are.
#include "platform/core/scene_registry.h"
#include "scenes/launcher/game_pictures.h"

namespace tg {

StillDrawer drawStillsInPage(const SceneRegistry& registry);

}  // namespace tg
