#pragma once
// How a tower match ends: a block of the tower that comes down on the ground ends a running
// match, unless it is on its way out (freed and fading: `falling`) or was let go within the
// grace period (`fallingWrong`), which lets a block dropped by a hand land without ending it.
#include "tower/game_config.h"

namespace tg {

// The grace after a hand lets go of a block, in real seconds (times gameSpeed in game ones).
inline constexpr double kReleaseGraceRealSeconds = 3;

bool groundEndsMatch(GameStatus status, bool falling, bool fallingWrong);

}  // namespace tg
