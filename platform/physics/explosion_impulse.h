#pragma once
// The blast of an explosion on one body, as an instant change of momentum:
//   d       = |c - centre|, c the body's centre of mass
//   nothing when radius <= 0 or d >= radius
//   origin  = centre - (0, upwardLift, 0)        (the push comes from below the centre)
//   dir     = normalize(c - origin)              (straight up when c is at origin)
//   impulse = strength * (1 - d / radius) * dir, and the velocity changes by impulse / mass
#include "platform/core/math.h"

namespace tg {

Vec3 explosionImpulse(float strength, Vec3 centre, float radius, float upwardLift, Vec3 bodyCentreOfMass);

}  // namespace tg
