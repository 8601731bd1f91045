/*
 * Copies the physics knobs that the program's Settings carry into a PhysicsSettings, the form in
 * which a PhysicsWorld takes its tuning.
 */
#include "platform/physics/physics_settings.h"

#include "platform/sys/settings.h"

namespace tg {

PhysicsSettings physicsSettingsFrom(const Settings& s) {
  // Starts from the header's defaults, so a field not assigned below, such as gravity,
  // handStiffness or contactErp, keeps its default whatever the program's settings say.
  PhysicsSettings p;
  p.tickSeconds = s.physicsTickSeconds;
  p.subSteps = s.physicsSubSteps;
  p.handSubSteps = s.physicsHandSubSteps;
  p.solverIterations = s.solverIterations;
  p.subStepAboveSpeed = float(s.physicsSubStepAboveSpeed);
  p.collisionMarginUnits = float(s.physicsCollisionMarginUnits);
  p.touchingDistanceUnits = float(s.physicsTouchingDistanceUnits);
  p.keepTouchingDistanceUnits = float(s.physicsKeepTouchingDistanceUnits);
  p.defaultFriction = float(s.physicsDefaultFriction);
  p.linearDampingPerSecond = float(s.physicsLinearDampingPerSecond);
  p.angularDampingPerSecond = float(s.physicsAngularDampingPerSecond);
  p.sleepLinearSpeed = float(s.physicsSleepLinearSpeed);
  p.sleepAngularSpeedRadians = float(s.physicsSleepAngularSpeedRadians);
  p.sleepAfterSeconds = float(s.physicsSleepAfterSeconds);
  p.handMaxSpeed = float(s.physicsHandMaxSpeed);
  return p;
}

}  // namespace tg
