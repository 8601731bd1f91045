#pragma once
// The launcher: a card for each game with a picture of it (a still of the game's own scene,
// see game_pictures.h), its name, a line on how to play and a control that opens it. The games
// come back here on Esc; Esc here quits (the windowed runner does that). It keeps nothing: no
// preference key, no file.
#include "platform/core/scene.h"

namespace tg {

void buildLauncherScene(Scene& scene);

}  // namespace tg
