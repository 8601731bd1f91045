/*
 * Carries calls on a RigidBody over to its Bullet body in the scene's PhysicsWorld. Mass and flags
 * are stored in settings_ and take effect when the world re-reads the object; velocities are read
 * from Bullet and are zero without a body. Calls that set a body moving go through bodyToChange,
 * which yields only a dynamic body that is not held. Entering the scene makes the world if needed,
 * and leaving takes the object out of it.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/explosion_impulse.h"
#include "platform/physics/internal/bullet_scene.h"
#include "platform/physics/physics_world.h"

namespace tg {

using physics_detail::BodyKind;
using physics_detail::Entry;
using physics_detail::fromBt;
using physics_detail::toBt;

namespace {

PhysicsWorld* worldOf(const GameObject& o) {
  Scene* s = o.sceneIfAny();
  // While the scene is being built this gives null, so setters called then only store their value.
  return s && !s->building() ? s->findSystem<PhysicsWorld>() : nullptr;
}

// The Bullet body of a dynamic object in a running world, else null.
btRigidBody* dynamicBody(const GameObject& o) {
  PhysicsWorld* w = worldOf(o);
  if (!w) return nullptr;
  Entry* e = w->bullet().find(o.id());
  return e && e->rb && e->key.kind == BodyKind::Dynamic ? e->rb.get() : nullptr;
}

// The same, to be pushed or set moving: not while the hand carries it. Readers of speeds
// that keep what they read learn from the world's motion stamp that it may change.
btRigidBody* bodyToChange(const GameObject& o) {
  PhysicsWorld* w = worldOf(o);
  if (!w) return nullptr;
  Entry* e = w->bullet().find(o.id());
  btRigidBody* rb = e && !e->held ? dynamicBody(o) : nullptr;
  // The stamp moves before the caller has changed anything, even if it then refuses its value;
  // readers merely look again.
  if (rb) w->bullet().noteMotion();
  return rb;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RigidBody::propertiesChanged() {
  if (PhysicsWorld* w = worldOf(gameObject())) w->refresh(gameObject());
}

void RigidBody::setMass(float kilograms) {
  if (kilograms == settings_.massKilograms) return;
  settings_.massKilograms = kilograms;
  propertiesChanged();
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic == settings_.kinematic) return;
  settings_.kinematic = kinematic;
  propertiesChanged();
}

void RigidBody::setUseGravity(bool use) {
  if (use == settings_.useGravity) return;
  settings_.useGravity = use;
  propertiesChanged();
}

void RigidBody::setFreezeRotation(bool freeze) {
  if (freeze == settings_.freezeRotation) return;
  settings_.freezeRotation = freeze;
  propertiesChanged();
}

Vec3 RigidBody::velocity() const {
  PhysicsWorld* w = worldOf(gameObject());
  if (!w) return {0, 0, 0};
  const Entry* e = w->bullet().find(gameObject().id());
  // Kinematic bodies answer here too, while angularVelocityRadians gives zero for them.
  return e && e->rb ? fromBt(e->rb->getLinearVelocity()) : Vec3(0, 0, 0);
}

void RigidBody::setVelocity(Vec3 v) {
  btRigidBody* rb = bodyToChange(gameObject());
  // A NaN or infinite value is dropped, as it would spread to the body's position in the next
  // step.
  if (!rb || !finite(v)) return;
  rb->setLinearVelocity(toBt(v));
  // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay put.
  rb->activate(true);
}

Vec3 RigidBody::angularVelocityRadians() const {
  const btRigidBody* rb = dynamicBody(gameObject());
  return rb ? fromBt(rb->getAngularVelocity()) : Vec3(0, 0, 0);
}

void RigidBody::setAngularVelocityRadians(Vec3 w) {
  btRigidBody* rb = bodyToChange(gameObject());
  if (!rb || !finite(w) || settings_.freezeRotation) return;
  rb->setAngularVelocity(toBt(w));
  rb->activate(true);
}

void RigidBody::addImpulse(Vec3 impulse) {
  btRigidBody* rb = bodyToChange(gameObject());
  if (!rb || !finite(impulse)) return;
  // The velocity changes by impulse over mass, without spin: 6 on a 2 kg body adds 3 units per
  // second.
  rb->applyCentralImpulse(toBt(impulse));
  rb->activate(true);
}

Vec3 RigidBody::centerOfMass() const {
  PhysicsWorld* w = worldOf(gameObject());
  const Entry* e = w ? w->bullet().find(gameObject().id()) : nullptr;
  if (e && e->rb) return fromBt(e->rb->getCenterOfMassPosition());
  return transform().position();
}

void RigidBody::addExplosionImpulse(float strength, Vec3 centre, float radius, float upwardLift) {
  const Vec3 j = explosionImpulse(strength, centre, radius, upwardLift, centerOfMass());
  // A zero impulse is not passed on, since addImpulse would wake a body the blast does not reach.
  if (j != Vec3(0, 0, 0)) addImpulse(j);
}

void RigidBody::setHeld(bool held) {
  if (held == held_) return;
  // The flag is kept even without a running world; only the notice to Bullet needs one.
  held_ = held;
  if (PhysicsWorld* w = worldOf(gameObject())) w->bullet().holdChanged(gameObject());
}

void RigidBody::setHoldTarget(Vec3 position) {
  // A target given while not held is dropped, not kept for the next hold.
  if (PhysicsWorld* w = worldOf(gameObject()); w && held_) w->setHoldTarget(gameObject(), position);
}

Vec3 RigidBody::holdTarget() const {
  PhysicsWorld* w = worldOf(gameObject());
  return w && held_ ? w->bullet().holdTarget(gameObject()) : transform().position();
}

bool RigidBody::isSleeping() const {
  const btRigidBody* rb = dynamicBody(gameObject());
  return rb && !rb->isActive();
}

void RigidBody::wakeUp() {
  // Uses dynamicBody, not bodyToChange, so a held body can be woken too.
  if (btRigidBody* rb = dynamicBody(gameObject())) rb->activate(true);
}

void RigidBody::sleep() {
  btRigidBody* rb = bodyToChange(gameObject());
  if (!rb) return;
  // Speeds are cleared first, so that velocity() reads zero at once and no old motion is left for
  // waking.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::onEnterScene() {
  scene().system<PhysicsWorld>().refresh(gameObject());
}

void RigidBody::onEffectiveActiveChanged(bool) { propertiesChanged(); }

void RigidBody::onLeaveScene() {
  // Looks the world up without making one just to forget an object.
  if (auto* w = scene().findSystem<PhysicsWorld>()) w->forget(gameObject());
}


}  // namespace tg
