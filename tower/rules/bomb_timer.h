#pragma once
// The bomb of a Boom match: when it goes off, when its warning plays, and how hard it throws
// each block. A match keeps the bomb's time as gameController's explodeOn (game seconds; -1,
// or anything not above 0, when there is none) and whether the warning played (ticTacDone);
// the times are game seconds, which run gameSpeed times faster than real ones.
#include <cstdint>

#include "platform/core/math.h"
#include "tower/game_config.h"

namespace tg {

class Random;

class BombTimer {
 public:
  static constexpr float kNone = -1;
  static constexpr float kWarningRealSeconds = 3;  // the warning plays this long before the blast
  static constexpr float kUpwardLift = 3;          // the push is aimed from this far below the centre
  static Vec3 centre() { return {0, 5, 0}; }

  // A bound of the bomb window, set in real seconds, in game seconds (truncated).
  static int32_t toGameSeconds(int32_t realSeconds, float gameSpeed);
  // The blast of a match that starts at `now`: a whole number of game seconds drawn from
  // [minGameTime, maxGameTime) later in Boom; kNone, without a draw, in Classic.
  static float armedAt(gameMode mode, double now, int32_t minGameTime, int32_t maxGameTime, Random& random);
  // The warning is due once game time comes within kWarningRealSeconds (real) of the blast.
  static bool warningDue(double now, float explodeOn, bool warned, float gameSpeed);
  // The blast is due on the first frame after its time.
  static bool blastDue(double now, float explodeOn);
  // One block's push, drawn between minPower and maxPower (both included).
  static float blastStrength(float minPower, float maxPower, Random& random);
};

}  // namespace tg
