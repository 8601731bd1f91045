#pragma once
// What must hold after every frame of the games, whatever the player did.
#include "tests/reliability/monkey_run.h"

namespace tg {
class PreferenceStore;
}

namespace tg::test {

// Balances (coins, points, level) never negative; REWARD_STATUS -1, 0 or 1.
FrameCheck storedValuesStayValid(const PreferenceStore& store);
// The tower: at most one of its four main panels shown; every block the match keeps is live;
// the camera within its bounds. `applied` (when given) counts the frames it found a tower in.
FrameCheck towerStaysConsistent(long long* applied = nullptr);
// The path: a ball at rest lies on a path cell of the current level. `applied` counts the
// frames it found a resting ball to check.
FrameCheck pathStaysConsistent(long long* applied = nullptr);

}  // namespace tg::test
