#pragma once
#include <cstdint>

namespace tg {

// The clocks a frame sees. Game time follows the time scale; real time does not.
// At time scale 0 game time, frame time, physics steps and game-time waits stand still
// while real-time waits go on.
struct GameTime {
  double gameSeconds = 0;       // game time since the scene started
  double frameSeconds = 0;      // game time of this frame (real frame time x time scale)
  double realSeconds = 0;       // real time since the scene started (clamped per frame)
  double realFrameSeconds = 0;  // real time of this frame, clamped
  double timeScale = 1;
  double physicsStepSeconds = 0.02;  // the fixed physics tick, in game time
  uint64_t frame = 0;                // index of the current frame, 1 for the first
};

}  // namespace tg
