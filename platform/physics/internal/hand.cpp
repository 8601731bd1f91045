// The hand. A held body is carried the way fingers carry a block sideways: the hand sets
// its horizontal speed every sub-step so that it follows its target, so what it touches is
// pushed by it and dragged along by the friction of its contacts. A finger is soft: it
// slows the body down at will, but speeds it up (towards the target, or against what pushes
// it back or aside) only with a push that grows with how far the finger is ahead of it
// (PhysicsSettings::handStiffness). A short press into a floor loaded by twenty others
// cannot shove it, and the floors above stay put; a long push can. Held back short of a
// finger that stands still, the hand rests against what holds it so that the world may
// sleep, and pushes again when the finger moves. Up and down it is left to its
// contacts: it carries its own weight (no gravity while held) but not what rests on it,
// which presses it onto what is under it as before. A hand that held it at a fixed height
// would be a support as stiff as the ground: the load of everything above would gather on
// it, and its friction would then drag the whole tower along (docs/PERFORMANCE.md). It
// keeps the rotation it had when it was picked up.
//
// Speed: a new target is reached one frame after it was set, so a target that moves every
// frame is followed at its own speed with one frame of lag; never faster than
// PhysicsSettings::handMaxSpeed, so a jump of the finger cannot carry the body through a
// neighbour in one sub-step. A hand that stands still lets its island fall asleep; its
// next move wakes it.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/internal/bullet_scene.h"
#include "platform/physics/rigid_body.h"

namespace tg::physics_detail {

namespace {

bool wantsHold(const Entry& e) { return e.rb && e.key.kind == BodyKind::Dynamic && e.body && e.body->isHeld(); }

Vec3 objectPosition(const Entry& e) {
  const btTransform& w = e.rb->getWorldTransform();
  return fromBt(w.getOrigin() - w.getBasis() * toBt(e.offset));
}

}  // namespace

// Called at the end of applyMotionProperties, so a body that is not held has its own
// gravity, factors and speeds set there already.
void BulletScene::applyHold(Entry& e) {
  const bool want = wantsHold(e);
  if (!e.rb) return;
  btRigidBody& rb = *e.rb;
  if (want) {
    if (!e.held) {
      e.holdTarget = objectPosition(e);
      e.holdSpeed = 0;
      e.holdMoving = false;
      e.holdRotation = rb.getWorldTransform().getRotation();
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(settings_.gravity));
    rb.setLinearFactor(btVector3(1, 1, 1));
    rb.setAngularFactor(btVector3(1, 0, 1));
  } else {
    rb.setLinearFactor(btVector3(1, 1, 1));
    if (e.held) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  if (want == e.held) return;
  structureChanged_ = true;
  e.held = want;
  refreshFrictionOf(e);
}

void BulletScene::holdChanged(const GameObject& o) {
  Entry* e = find(o.id());
  if (!e || !e->rb) return;
  applyMotionProperties(*e);
}

void BulletScene::setHoldTarget(const GameObject& o, Vec3 target, double arriveInSeconds) {
  Entry* e = find(o.id());
  if (!e || !e->held || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return;
  if (target == e->holdTarget) return;
  e->holdTarget = target;
  Vec3 to = target - objectPosition(*e);
  to.y = 0;
  const float speed = float(double(glm::length(to)) / std::max(arriveInSeconds, 1e-4));
  e->holdSpeed = settings_.handMaxSpeed > 0 ? std::min(speed, settings_.handMaxSpeed) : speed;
  e->holdMoving = true;
  e->holdBlockedSeconds = 0;
  e->rb->activate(true);
}

Vec3 BulletScene::holdTarget(const GameObject& o) const {
  const Entry* e = find(o.id());
  return e && e->held ? e->holdTarget : o.transform().position();
}

bool BulletScene::handsMoving() const {
  for (const auto& e : entries_)
    if (e->held && e->holdMoving && e->rb) return true;
  return false;
}

// The sideways speed the hand gives a body moving at `v` that it wants at `want`, `to` (of
// length `left`) short of its target. It slows the body down at will, but speeds it up
// towards the target, or against what pushes it aside or back, only with the push of a
// finger that far ahead (and a little even at the target, so that it stays put).
btVector3 BulletScene::handVelocity(btVector3 v, btVector3 want, Vec3 to, btScalar left, btScalar dt) const {
  v.setY(0);
  if (!(settings_.handStiffness > 0)) return want;
  constexpr btScalar kReachAtRest = 0.01f;
  const btScalar most = btScalar(settings_.handStiffness) * (left + kReachAtRest) * dt;
  btVector3 along(0, 0, 0);
  btScalar speed = 0, asked = 0;
  if (left > btScalar(1e-4)) {
    along = btVector3(to.x, 0, to.z) / left;
    speed = v.dot(along);
    asked = want.dot(along);
  }
  // Towards the target: slowed down freely, sped up by at most `most`.
  btScalar forward = asked;
  if (asked > speed && asked - speed > most) forward = speed + most;
  // Across it (and all of it at the target): brought to what is wanted by at most `most`.
  btVector3 across = v - along * speed, acrossWant = want - along * asked;
  btVector3 change = acrossWant - across;
  if (change.length() > most) change *= most / change.length();
  return along * forward + across + change;
}

// The horizontal speed that takes the body towards its target in this sub-step, from where
// it is now: the hand never falls behind by rounding or damping.
void BulletScene::advanceHands(btScalar dt) {
  for (auto& e : entries_) {
    if (!e->held || !e->rb) continue;
    btRigidBody& rb = *e->rb;
    const btVector3 v = rb.getLinearVelocity();
    Vec3 to = e->holdTarget - objectPosition(*e);
    to.y = 0;
    const float left = glm::length(to);
    const float step = e->holdSpeed * float(dt);
    Vec3 move{0, 0, 0};
    if (e->holdMoving && left > 0) {
      if (step < left) {
        move = to * (step / left);
      } else {
        move = to;
        e->holdMoving = false;  // there at the end of this sub-step
      }
      rb.activate(true);
    }
    const btVector3 want(move.x / dt, 0, move.z / dt);
    btVector3 now = handVelocity(v, want, to, left, dt);
    now.setY(v.y());
    rb.setLinearVelocity(now);
    // Held back short of a finger that stands still, the hand rests against what holds it,
    // so the world may sleep; the finger's next move pushes again.
    const btScalar speed2 = v.x() * v.x() + v.z() * v.z();
    const btScalar slow = btScalar(settings_.sleepLinearSpeed);
    if (e->holdMoving && speed2 < slow * slow) {
      e->holdBlockedSeconds += float(dt);
      if (e->holdBlockedSeconds >= settings_.sleepAfterSeconds) e->holdMoving = false;
    } else {
      e->holdBlockedSeconds = 0;
    }
    rb.setAngularVelocity(rb.getAngularVelocity() * btVector3(1, 0, 1));
    carry(*e, dt);
  }
}

// The hand carries the body's weight once it hangs lower than where it was picked up, and
// keeps it level once it tips, with at most twice its weight and twice the turn its weight
// gives it (enough to stop it falling, never enough to lift what rests on it): resting on
// the tower, the body lies where and as it was, on its own weight, so the tower's load is
// shared between it and its neighbours as before. (A hand that held it stiffly in height
// or angle would take the load of everything above on itself.)
void BulletScene::carry(Entry& e, btScalar dt) {
  btRigidBody& rb = *e.rb;
  if (rb.getInvMass() <= 0) return;
  const btScalar mass = btScalar(1) / rb.getInvMass();
  const btScalar weight = mass * btFabs(btScalar(settings_.gravity.y));
  const btTransform& w = rb.getWorldTransform();
  // Height: free within kSlack of the pick-up height, then a damped spring that gives the
  // full weight kFullAt lower still.
  constexpr btScalar kSlack = 0.005f, kFullAt = 0.015f;
  const btScalar targetY = btScalar(e.holdTarget.y) + (w.getBasis() * toBt(e.offset)).y();
  const btScalar sag = targetY - w.getOrigin().y() - kSlack;
  if (sag > 0) {
    const btScalar k = weight / kFullAt, c = 2 * btSqrt(k * mass);
    const btScalar up = btMin(btMax(k * sag - c * rb.getLinearVelocity().y(), btScalar(0)), 2 * weight);
    rb.applyCentralImpulse(btVector3(0, up * dt, 0));
  }
  // Tilt: free within kTiltSlack of the pick-up attitude, then a damped spring whose turn
  // grows to that of the weight at the body's far end kTiltFullAt further.
  constexpr btScalar kTiltSlack = 0.0175f, kTiltFullAt = 0.07f;  // 1 and 4 degrees
  btQuaternion off = w.getRotation() * e.holdRotation.inverse();
  if (off.w() < 0) off = -off;
  const btScalar angle = off.getAngle();
  if (angle > kTiltSlack) {
    btVector3 axis = off.getAxis();
    axis.setY(0);
    if (axis.length2() > btScalar(1e-8)) {
      axis.normalize();
      btVector3 lo, hi;
      rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const btScalar reach = (hi - lo).length() * btScalar(0.5);
      const btScalar most = 2 * weight * reach;
      const btVector3 inertiaAxis = rb.getInvInertiaTensorWorld().inverse() * axis;
      const btScalar inertia = btMax(axis.dot(inertiaAxis), btScalar(1e-6));
      const btScalar k = weight * reach / kTiltFullAt, c = 2 * btSqrt(k * inertia);
      const btScalar turn = btMin(btMax(k * (angle - kTiltSlack) + c * rb.getAngularVelocity().dot(axis), btScalar(0)), most);
      rb.applyTorqueImpulse(-axis * (turn * dt));
    }
  }
}

}  // namespace tg::physics_detail
