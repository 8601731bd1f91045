#include "physics/physics_settings.h"

#include "sys/settings.h"

namespace tg {

PhysicsSettings physicsSettingsFrom(const Settings& s) {
  PhysicsSettings p;
  p.tickSeconds = s.physicsTickSeconds;
  p.subSteps = s.physicsSubSteps;
  p.solverIterations = s.solverIterations;
  return p;
}

}  // namespace tg
