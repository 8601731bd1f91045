/*
 * Decides from plain values, keeping no state, when a match ends and when its collapse has been
 * watched.
 */
#include "tower/rules/match_end.h"

namespace tg {

bool groundEndsMatch(GameStatus status, bool falling, bool fallingWrong) {
  return status == GameStatus::Playing && !falling && !fallingWrong;
}

bool collapseSeen(double realSecondsSinceEnd, float fastestBlockSpeed) {
  return realSecondsSinceEnd >= kCollapseWatchRealSeconds || fastestBlockSpeed <= kRestingSpeed;
}

}  // namespace tg
