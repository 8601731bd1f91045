#pragma once
// A body makes its object move by physics. Dynamic bodies have mass and are moved by
// gravity, contacts and impulses; kinematic bodies are moved only by placement (game code
// setting the transform) and still push dynamic bodies and report contacts. The body uses
// the object's collider as its shape.
//
// Setting the position of an object with a body teleports the body and keeps its velocity.
// Bodies sleep when at rest and wake when touched, moved or pushed.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

struct RigidBodySettings {
  float massKilograms = 1;
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;  // about all three axes; position stays free
};

class RigidBody : public Cloneable<RigidBody> {
 public:
  RigidBody() = default;
  explicit RigidBody(const RigidBodySettings& s) : settings_(s) {}

  float mass() const { return settings_.massKilograms; }
  void setMass(float kilograms);
  bool isKinematic() const { return settings_.kinematic; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return settings_.useGravity; }
  void setUseGravity(bool use);
  bool freezeRotation() const { return settings_.freezeRotation; }
  void setFreezeRotation(bool freeze);

  // World units per second. Zero for a body that is not in a running world.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocityRadians() const;
  void setAngularVelocityRadians(Vec3 w);

  // An instant change of momentum through the centre of mass (kilogram units per second).
  void addImpulse(Vec3 impulse);
  // The blast of an explosion (see physics/explosion_impulse.h): nothing when the body is
  // at `radius` or farther from `centre`.
  void addExplosionImpulse(float strength, Vec3 centre, float radius, float upwardLift);
  // The body's centre of mass in world space (the collider's centre).
  Vec3 centerOfMass() const;

  // The hand: one way for every holder (a finger, the computer's push, a script) to carry
  // a dynamic body. While held, the body follows its hold target, the position its object
  // should have, at the target's own speed (a new target is reached one frame after it was
  // set), never faster than PhysicsSettings::handMaxSpeed. It keeps its rotation, is not
  // moved by impulses or set velocities, and pushes and drags by friction what it touches,
  // with a push that grows with how far its target is ahead (PhysicsSettings::handStiffness),
  // so what it cannot shove holds it back. Released, it is dynamic again and at rest where
  // the hand left it. Setting its object's position while held puts the hand there.
  bool isHeld() const { return held_; }
  void setHeld(bool held);
  void setHoldTarget(Vec3 position);
  // The target while held, else the object's position.
  Vec3 holdTarget() const;

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  void onEnterScene() override;
  void onEffectiveActiveChanged(bool) override;
  void onLeaveScene() override;

 private:
  void propertiesChanged();
  RigidBodySettings settings_;
  bool held_ = false;
};

}  // namespace tg
