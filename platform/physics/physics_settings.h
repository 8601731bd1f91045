#pragma once
// The knobs of the physics engine, with the defaults the tower and the path game were tuned
// with (docs/PERFORMANCE.md, "Physics"). The program fills them from Settings; tests and
// benchmarks may hand a PhysicsWorld their own.
#include "platform/core/math.h"

namespace tg {

struct Settings;

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  // The frame loop's fixed tick (game seconds); kept here so that one struct describes the
  // whole tuning. The world steps whatever tick the loop hands it.
  double tickSeconds = 0.02;
  // World steps per tick from the moment bodies arrive, wake or move faster than
  // subStepAboveSpeed (units per second, rotation counted at a body's rim; 0: from the
  // moment anything is awake) until every body sleeps again. A stack settles without
  // sinking or creeping only with the finer step: at one 0.02 s step a woken tower sinks to
  // where that step comes to rest, and a tower kept awake walks apart.
  int subSteps = 4;
  // While a held body moves: the dragged tower already carries its weight, and a drag keeps
  // the whole tower awake, so it is stepped twice a tick (iterations 0: solverIterations).
  int handSubSteps = 2;
  int handIterations = 0;
  float subStepAboveSpeed = 0.0f;
  int solverIterations = 16;
  // Anchored friction: a contact point that sticks keeps its place on both bodies, and the
  // solver pulls back this share of what it drifts each step, so a tower kept awake does not
  // walk apart. (At Bullet's 0.2 the blocks of a fresh top floor oscillated for seconds.)
  bool frictionAnchors = true;
  float frictionErp = 0.002f;
  // Share of last step's contact impulses the solver starts from, and of the overlap it
  // removes per step.
  float warmStartingFactor = 0.85f;
  float contactErp = 0.2f;
  // Overlaps deeper than this are pushed apart without adding velocity (split impulse);
  // shallower ones by a velocity correction. (0, every overlap the quiet way, lets a tall
  // tower sink and fall; 0.04 let a box landing at 7 units per second hop off the ground.)
  float quietCorrectionDepthUnits = 0.02f;
  // Overlap left alone, so resting contacts do not jitter.
  float allowedOverlapUnits = 0.0f;
  // Rounding of box corners inside the box (world units), kept below 20% of the smallest
  // half size of a box.
  float collisionMarginUnits = 0.02f;
  // A contact begins when a point of a pair comes closer than touchingDistanceUnits
  // (negative = overlapping) and ends when none is within keepTouchingDistanceUnits, so a
  // block landing with a tiny bounce reports one contact, not three.
  float touchingDistanceUnits = 0.01f;
  float keepTouchingDistanceUnits = 0.02f;
  // Used by colliders that set no friction or restitution of their own. Two colliders
  // combine by the mean of their values.
  float defaultFriction = 0.6f;
  float defaultRestitution = 0.0f;
  // Fraction of velocity lost per second, like air drag; what lets a tower swaying after a
  // pull come to rest within seconds.
  float linearDampingPerSecond = 0.2f;
  float angularDampingPerSecond = 0.2f;
  // Calm damping: once every awake body that touches something is slower than calmBelowSpeed
  // (units per second, rotation counted at its rim) and one of them is not below the sleeping
  // speeds, all of them lose this fraction of their velocity per second instead, while no hand
  // holds anything. It ends the slow rocking of a tower on its floors' edges after a pull; a
  // fall or a blast is past the speed within moments (0: off).
  float calmDampingPerSecond = 0.9f;
  float calmBelowSpeed = 0.35f;
  // A group of touching bodies sleeps once every one of them has stayed below both speeds
  // for sleepAfterSeconds of game time; it wakes when touched, moved or pushed.
  float sleepLinearSpeed = 0.08f;
  float sleepAngularSpeedRadians = 0.1f;
  float sleepAfterSeconds = 0.5f;
  // The hand (RigidBody::setHeld) follows its target at the target's own speed, never
  // faster than this (units per second of game time): 0.06 units a sub-step, far less than
  // a block's 0.5 height or 1 width, so it cannot pass through what it meets.
  float handMaxSpeed = 12.0f;
  // A finger is soft: the hand pushes sideways with at most this much force per kilogram of
  // the held body for each unit the finger is ahead of it (newtons per kilogram per unit; 0:
  // without a limit). A short press cannot shove a floor that twenty floors load (about 400
  // newtons at 0.8), so the floors above do not ride along; a long push can. Dragged, a
  // block lags its finger by its friction over this (0.07 for a middle block low in a
  // 26-floor tower).
  float handStiffness = 2600.0f;
  // A held body slides on its contacts with this share of their friction: friction while
  // sliding is lower than at rest, and at the full value the block's slide drags the
  // floors it touches further than a converged solution would (docs/PERFORMANCE.md).
  float handFrictionShare = 0.5f;
};

// The physics part of the program's settings.
PhysicsSettings physicsSettingsFrom(const Settings& settings);

}  // namespace tg
