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

  // Held by the player's hand: game code sets the body's position every frame (and zeroes
  // its velocity) while it stays dynamic; while held it does not turn about the vertical.
  // The layer keeps the resting bodies it touches asleep while its contacts stay the same,
  // and wakes them when a contact of it begins or ends, when it is released, or when
  // anything else wakes them.
  bool isHeld() const { return held_; }
  void setHeld(bool held);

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
