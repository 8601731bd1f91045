/*
 * Plain arithmetic for a match's bomb: it keeps no state, so the caller holds the blast time and
 * the warned flag and passes them in.
 */
#include "tower/rules/bomb_timer.h"

#include <cmath>

#include "platform/sys/random.h"

namespace tg {

int32_t BombTimer::toGameSeconds(int32_t realSeconds, float gameSpeed) {
  return int32_t(std::trunc(gameSpeed * float(realSeconds)));
}

float BombTimer::armedAt(gameMode mode, double now, int32_t minGameTime, int32_t maxGameTime, Random& random) {
  if (mode != gameMode::Boom) return kNone;
  return float(now + double(random.range(minGameTime, maxGameTime)));
}

bool BombTimer::warningDue(double now, float explodeOn, bool warned, float gameSpeed) {
  // At gameSpeed 2 the margin is 6 game seconds: a blast at 60 warns once `now` passes 54.
  return now + double(kWarningRealSeconds * gameSpeed) > double(explodeOn) && explodeOn > 0 && !warned;
}

bool BombTimer::blastDue(double now, float explodeOn) { return double(explodeOn) < now && explodeOn > 0; }

float BombTimer::blastStrength(float minPower, float maxPower, Random& random) {
  return random.range(10 * minPower, 10 * maxPower) / 10;
}

}  // namespace tg
