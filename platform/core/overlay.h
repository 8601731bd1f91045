#pragma once
// The overlay: a process-wide scene of user-interface elements drawn above whatever game
// scene runs (full-screen ad screens, banners). It runs in real time, after the game scene's
// frame. While it captures input the game scene below receives none.
#include "platform/core/scene.h"

namespace tg {

Scene& overlayScene();
// Tests start each case with an empty overlay.
void resetOverlayScene();
// Whether the overlay takes the pointer and keys this frame (set by whoever shows a
// full-screen overlay).
void setOverlayCapturesInput(bool captures);
bool overlayCapturesInput();

}  // namespace tg
