#pragma once
// What must hold after every frame of the games, whatever the player did.
#include "monkey_run.h"

namespace tg {
class PreferenceStore;
}

namespace tg::test {

// Balances (coins, points, level) never negative; REWARD_STATUS -1, 0 or 1.
FrameCheck storedValuesStayValid(const PreferenceStore& store);
// The tower: at most one of its four main panels shown; every block the match keeps is live.
FrameCheck towerStaysConsistent();
// The path: a ball at rest lies on a path cell of the current level.
FrameCheck pathStaysConsistent();

}  // namespace tg::test
