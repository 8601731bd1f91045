/*
 * Computes the impulse from its arguments alone, giving zero for an unusable radius or strength.
 */
#include "platform/physics/explosion_impulse.h"

#include <cmath>

namespace tg {

Vec3 explosionImpulse(float strength, Vec3 centre, float radius, float upwardLift, Vec3 c) {
  if (!(radius > 0) || !std::isfinite(strength)) return {0, 0, 0};
  const float d = glm::length(c - centre);
  if (!(d < radius)) return {0, 0, 0};
  const Vec3 origin = centre - Vec3(0, std::isfinite(upwardLift) ? upwardLift : 0.0f, 0);
  const Vec3 toBody = c - origin;
  const float len = glm::length(toBody);
  const Vec3 dir = len > 1e-6f ? toBody / len : kUp;
  // Strength 10, radius 4 and d = 1 give 10 * 0.75 = 7.5 along dir.
  return strength * (1 - d / radius) * dir;
}

}  // namespace tg
