#pragma once
// How a tower match ends: a block of the tower that comes down on the ground ends a running
// match, unless it is on its way out (freed and fading: `falling`) or was let go within the
// grace period (`fallingWrong`), which lets a block dropped by a hand land without ending it.
#include "tower/game_config.h"

namespace tg {

// The grace after a hand lets go of a block, in real seconds (times gameSpeed in game ones).
inline constexpr double kReleaseGraceRealSeconds = 3;

bool groundEndsMatch(GameStatus status, bool falling, bool fallingWrong);

// After the end the finish screen waits so that the players see the tower come down: until
// every block still in the tower has come to rest (its speed, in units or radians a second,
// at most kRestingSpeed), or for kCollapseWatchRealSeconds at most.
inline constexpr double kCollapseWatchRealSeconds = 3;
inline constexpr float kRestingSpeed = 0.1f;

bool collapseSeen(double realSecondsSinceEnd, float fastestBlockSpeed);

}  // namespace tg
