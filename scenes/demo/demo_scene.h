#pragma once
#include "platform/core/scene.h"

namespace tg {

// What the platform can do: the lit, shadowed 26-floor tower standing and falling when
// pushed, an interface panel with text, buttons and a toggle, a ball with a trail, particle
// bursts and the gradient background.
void buildDemoScene(Scene& scene);
// The same scene with its motion paused from the start (for the idle measurements).
void buildStillDemoScene(Scene& scene);
// The same scene pushed by itself after one second of game time (to watch the tower fall).
void buildPushedDemoScene(Scene& scene);

}  // namespace tg
