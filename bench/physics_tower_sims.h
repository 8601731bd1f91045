#pragma once
// The two towers the physics bench compares: the tower game's tower on our physics layer,
// run through the real frame loop, and the same tower in a Bullet world stepped directly:
// every tick stepped (four 0.005 s sub-steps, two 0.01 s ones while the hand moves, the warm
// start rescaled at the switch as ours), our solver tuning set on Bullet's own solver
// (iterations, two friction directions, friction anchors, warm starting, split impulse,
// damping, margin; `bulletDefaults` keeps Bullet's instead), bodies sleeping at the same
// speeds and calm time as ours, friction and restitution combined by the mean as ours, set
// by this world itself. It has none of the rest of our layer: no skipped ticks, no solver
// of its own (Bullet's scalar rows), no bodies of objects, no contact reports. Removing a
// block wakes the tower, as a game would have to.
//
// The hand follows the same rule in both: the held block's sideways speed is set every
// sub-step so that it reaches the finger's point one frame after it was set (at most 12
// units per game second), so its contacts carry friction (half of it, combined so by both
// worlds) and push, speeding it up only with the push of a finger as far ahead as it is
// (`handStiffness`), and resting against what holds it back short of a finger that stands
// still; it does not turn about the
// vertical; up and down and in tilt it is left to its contacts and its weight, except that
// the hand carries it (at most twice its weight and twice the turn its weight gives it) once
// it hangs 0.005 lower or tips 1 degree further than it was picked up. `fixedHeightHand`
// makes the direct world's hand Bullet's usual kinematic body instead, held at its height
// and angle (and never asleep), for comparison. Both are driven through one interface so
// that every protocol runs on both.
#include <btBulletDynamicsCommon.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "scenes/demo/demo_tower.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace tg::bench {

inline constexpr double kTimeScale = 3.5;
inline constexpr double kFrameSeconds = 1.0 / 60.0;

// CPU time of this thread: the machine is shared, so wall time would count others' work.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct TowerOptions {
  PhysicsSettings physics;
  float gap = 0.02f;
  float friction = 0.8f;
  bool fixedHeightHand = false;
  // The direct world's sub-steps a tick and solver iterations (0: as `physics`); with
  // `bulletDefaults` its solver keeps Bullet's own tuning (10 iterations, one friction
  // direction, no friction anchors) instead of ours.
  int directSubSteps = 0;
  int directIterations = 0;
  bool bulletDefaults = false;
};

// One block of the tower: its floor and place (1..3) as the game numbers them.
struct BlockInfo {
  int floor = 0;
  int place = 0;
};

class TowerSim {
 public:
  virtual ~TowerSim() = default;
  virtual const char* name() const = 0;
  // One frame of 1/60 real second at the tower's time scale.
  virtual void frame() = 0;
  virtual double gameSeconds() const = 0;
  virtual int count() const = 0;
  virtual Vec3 position(int i) const = 0;
  virtual Vec3 right(int i) const = 0;     // the block's own x axis (its length) in the world
  virtual Vec3 sideways(int i) const = 0;  // its z axis: towards the next block of its floor
  virtual Vec3 velocity(int i) const = 0;
  virtual void setVelocity(int i, Vec3 v) = 0;
  virtual void setPosition(int i, Vec3 p) = 0;
  virtual void wake(int i) = 0;
  virtual void setGravity(int i, bool on) = 0;
  virtual void freezeRotation(int i, bool frozen) = 0;
  // The hand: picks block i up where it is, moves it towards a point, lets it go.
  virtual void hold(int i, bool held) = 0;
  virtual void holdTarget(int i, Vec3 p) = 0;
  virtual bool touchesAnything(int i) const = 0;
  virtual void disableCollider(int i) = 0;
  // Removes block i; the indices above it move down by one.
  virtual void remove(int i) = 0;
  virtual int add(Vec3 position, Quat rotation, BlockInfo info) = 0;
  virtual bool allAsleep() const = 0;
  virtual int awakeCount() const = 0;
  virtual double physicsSeconds() const = 0;

  BlockInfo& info(int i) { return info_[size_t(i)]; }
  const BlockInfo& info(int i) const { return info_[size_t(i)]; }
  Vec3 blockScale{3, 0.5f, 1};

  void runGameSeconds(double s) {
    const double end = gameSeconds() + s;
    while (gameSeconds() < end) frame();
  }
  std::vector<Vec3> positions() const {
    std::vector<Vec3> out;
    for (int i = 0; i < count(); ++i) out.push_back(position(i));
    return out;
  }
  float summedSpeed() const {
    float s = 0;
    for (int i = 0; i < count(); ++i) s += glm::length(velocity(i));
    return s;
  }
  // No block of an upper floor below the ground floor's height, none far from the footprint.
  bool standing() const {
    for (int i = 0; i < count(); ++i) {
      const Vec3 p = position(i);
      if (info(i).floor > 0 && p.y < 0.5f * blockScale.y) return false;
      if (std::abs(p.x - 1) > 3 || std::abs(p.z - 1) > 3) return false;
    }
    return true;
  }

 protected:
  std::vector<BlockInfo> info_;
};

// The tower on our layer, the frame loop timing its physics phase.
class LayerTower final : public TowerSim {
 public:
  LayerTower(const TowerOptions& o, int floors) : scene_(SceneSettings{"bench", 1080, 1920}) {
    scene_.system<PhysicsWorld>().configure(o.physics);
    DemoTowerSettings ts;
    ts.floors = floors;
    ts.sideGapFraction = o.gap;
    ts.blockSurface.friction = ts.groundFriction = o.friction;
    tower_ = buildDemoTower(scene_, ts);
    blockScale = tower_.blockScale;
    for (size_t i = 0; i < tower_.blocks.size(); ++i) {
      blocks_.push_back(tower_.blocks[i]);
      info_.push_back({int(i / 3), int(i % 3) + 1});
    }
    scene_.finishBuild();
    scene_.setTimeScale(kTimeScale);
    FrameLoopSettings fl;
    fl.physicsTickSeconds = o.physics.tickSeconds;
    loop_ = std::make_unique<FrameLoop>(scene_, clock_, input_, fl);
    loop_->setUseOverlay(false);
    loop_->phaseObserver = [this](FramePhase p) {
      if (p == FramePhase::Physics) start_ = threadSeconds();
      if (p == FramePhase::Pointer) seconds_ += threadSeconds() - start_;
    };
  }
  const char* name() const override { return "layer"; }
  void frame() override { loop_->runFrame(); }
  double gameSeconds() const override { return scene_.time().gameSeconds; }
  int count() const override { return int(blocks_.size()); }
  Vec3 position(int i) const override { return blocks_[size_t(i)]->transform().position(); }
  Vec3 right(int i) const override { return blocks_[size_t(i)]->transform().right(); }
  Vec3 sideways(int i) const override { return blocks_[size_t(i)]->transform().forward(); }
  Vec3 velocity(int i) const override { return body(i)->velocity(); }
  void setVelocity(int i, Vec3 v) override { body(i)->setVelocity(v); }
  void setPosition(int i, Vec3 p) override { blocks_[size_t(i)]->transform().setPosition(p); }
  void wake(int i) override { body(i)->wakeUp(); }
  void setGravity(int i, bool on) override { body(i)->setUseGravity(on); }
  void freezeRotation(int i, bool f) override { body(i)->setFreezeRotation(f); }
  void hold(int i, bool held) override { body(i)->setHeld(held); }
  void holdTarget(int i, Vec3 p) override { body(i)->setHoldTarget(p); }
  bool touchesAnything(int i) const override {
    return scene_.findSystem<PhysicsWorld>()->openContactsOf(*blocks_[size_t(i)]) > 0;
  }
  void disableCollider(int i) override { blocks_[size_t(i)]->get<BoxCollider>()->setEnabled(false); }
  void remove(int i) override {
    scene_.destroy(blocks_[size_t(i)]);
    blocks_.erase(blocks_.begin() + i);
    info_.erase(info_.begin() + i);
  }
  int add(Vec3 p, Quat r, BlockInfo info) override {
    blocks_.push_back(&scene_.instantiate(*tower_.blockTemplate, p, r));
    info_.push_back(info);
    return count() - 1;
  }
  bool allAsleep() const override { return awakeCount() == 0; }
  int awakeCount() const override { return scene_.findSystem<PhysicsWorld>()->stats().awakeBodies; }
  double physicsSeconds() const override { return seconds_; }
  Scene& scene() { return scene_; }
  GameObject& block(int i) { return *blocks_[size_t(i)]; }

 private:
  RigidBody* body(int i) const { return blocks_[size_t(i)]->get<RigidBody>(); }
  Scene scene_;
  ManualFrameClock clock_{kFrameSeconds};
  NoInput input_;
  std::unique_ptr<FrameLoop> loop_;
  DemoTower tower_;
  std::vector<GameObject*> blocks_;
  double start_ = 0, seconds_ = 0;
};

// The same tower in a plain Bullet world: fixed 0.02 s ticks of four 0.005 s sub-steps, two
// of 0.01 s while the hand moves, as ours.
class DirectTower final : public TowerSim {
 public:
  DirectTower(const TowerOptions& o, int floors)
      : friction_(o.friction),
        sleepAfter_(o.physics.sleepAfterSeconds),
        sleepLinear_(o.physics.sleepLinearSpeed),
        sleepAngular_(o.physics.sleepAngularSpeedRadians),
        handMaxSpeed_(o.physics.handMaxSpeed),
        kinematicHand_(o.fixedHeightHand),
        subSteps_(std::max(o.directSubSteps > 0 ? o.directSubSteps : o.physics.subSteps, 1)),
        handSubSteps_(o.directSubSteps > 0 ? o.directSubSteps : o.physics.handSubSteps),
        handFriction_(o.physics.handFrictionShare),
        handStiffness_(o.physics.handStiffness),
        sleepSpeed_(o.physics.sleepLinearSpeed),
        sleepAfterHand_(o.physics.sleepAfterSeconds) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    btContactSolverInfo& info = world_->getSolverInfo();
    if (!o.bulletDefaults) {
      // Our tuning, set on Bullet's own solver (physics_settings.h says what each does).
      const PhysicsSettings& p = o.physics;
      info.m_numIterations = p.solverIterations;
      info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
      info.m_warmstartingFactor = p.warmStartingFactor;
      info.m_splitImpulse = true;
      info.m_erp = info.m_erp2 = p.contactErp;
      info.m_splitImpulsePenetrationThreshold = -std::abs(p.quietCorrectionDepthUnits);
      info.m_linearSlop = std::max(p.allowedOverlapUnits, 0.0f);
      info.m_frictionERP = p.frictionErp;
      anchors_ = p.frictionAnchors;
      linearDamping_ = p.linearDampingPerSecond;
      angularDamping_ = p.angularDampingPerSecond;
      margin_ = p.collisionMarginUnits;
    }
    if (o.directIterations > 0) info.m_numIterations = o.directIterations;
    world_->setGravity(btVector3(0, -9.81f, 0));
    half_ = btVector3(1.5f, 0.25f, 0.5f * (1 - o.gap));
    const Vec3 s = blockScale;
    ground_ = makeBody(btVector3(30, 0.5f, 30), 0, btTransform(btQuaternion::getIdentity(), btVector3(s.z, -s.y * 0.5f - 0.5f, s.z)));
    int orientation = 0;
    for (int f = 0; f < floors; ++f) {
      for (int k = 0; k < 3; ++k) {
        const TowerPlacement p = towerBlockPlacement(s, f, k, orientation);
        add(p.position, p.rotation, {f, k + 1});
      }
      orientation = 1 - orientation;
    }
  }
  ~DirectTower() override {
    for (auto& b : bodies_) world_->removeRigidBody(b.body.get());
    world_->removeRigidBody(ground_.body.get());
  }
  const char* name() const override { return "bullet"; }
  void frame() override {
    const double t0 = threadSeconds();
    // Process-wide in Bullet: this world sets its own, whatever ran before it.
    gDeactivationTime = sleepAfter_;
    gCalculateCombinedFrictionCallback = &mean<true>;
    gCalculateCombinedRestitutionCallback = &mean<false>;
    handShare() = handFriction_;
    game_ += kFrameSeconds * kTimeScale;
    acc_ += kFrameSeconds * kTimeScale;
    while (acc_ >= 0.02 * (1 - 1e-9)) {
      const int n = hand_ && handMoving_ && handSubSteps_ > 0 ? handSubSteps_ : subSteps_;
      const float dt = 0.02f / float(n);
      if (lastDt_ > 0 && dt != lastDt_) rescaleWarmStart(dt / lastDt_);
      lastDt_ = dt;
      for (int i = 0; i < n; ++i) {
        moveHand(dt);
        world_->stepSimulation(dt, 0, dt);
      }
      acc_ -= 0.02;
    }
    seconds_ += threadSeconds() - t0;
  }
  double gameSeconds() const override { return game_; }
  int count() const override { return int(bodies_.size()); }
  Vec3 position(int i) const override { return fromBt(rb(i).getWorldTransform().getOrigin()); }
  Vec3 right(int i) const override {
    return fromBt(rb(i).getWorldTransform().getBasis() * btVector3(1, 0, 0));
  }
  Vec3 sideways(int i) const override {
    return fromBt(rb(i).getWorldTransform().getBasis() * btVector3(0, 0, 1));
  }
  Vec3 velocity(int i) const override { return fromBt(rb(i).getLinearVelocity()); }
  void setVelocity(int i, Vec3 v) override {
    rb(i).setLinearVelocity(toBt(v));
    rb(i).activate(true);
  }
  void setPosition(int i, Vec3 p) override {
    btTransform t = rb(i).getWorldTransform();
    t.setOrigin(toBt(p));
    rb(i).setWorldTransform(t);
    rb(i).setInterpolationWorldTransform(t);
    rb(i).activate(true);
  }
  void wake(int i) override { rb(i).activate(true); }
  void setGravity(int i, bool on) override {
    rb(i).setGravity(on ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
    rb(i).activate(true);
  }
  void freezeRotation(int i, bool f) override {
    rb(i).setAngularFactor(f ? 0 : 1);
    if (f) rb(i).setAngularVelocity(btVector3(0, 0, 0));
  }
  void hold(int i, bool held) override {
    btRigidBody& b = rb(i);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    if (held) {
      if (kinematicHand_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
      } else {
        b.setAngularFactor(btVector3(1, 0, 1));
        b.activate(true);
      }
      hand_ = bodies_[size_t(i)].body.get();
      handRotation_ = b.getWorldTransform().getRotation();
      handTarget_ = position(i);
      handSpeed_ = 0;
      b.setUserIndex(1);
      refreshHandFriction(&b);
    } else {
      if (kinematicHand_) {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(1, inertia);
        b.setMassProps(1, inertia);
        b.updateInertiaTensor();
        b.forceActivationState(ACTIVE_TAG);
      }
      b.setLinearFactor(btVector3(1, 1, 1));
      b.setAngularFactor(1);
      b.activate(true);
      b.setUserIndex(0);
      refreshHandFriction(&b);
      if (hand_ == &b) hand_ = nullptr;
    }
  }
  void holdTarget(int i, Vec3 p) override {
    if (hand_ != bodies_[size_t(i)].body.get() || p == handTarget_) return;
    handTarget_ = p;
    Vec3 to = p - position(i);
    if (!kinematicHand_) to.y = 0;
    handSpeed_ = std::min(glm::length(to) / float(kFrameSeconds * kTimeScale), handMaxSpeed_);
    handMoving_ = true;
    blocked_ = 0;
    hand_->activate(true);
  }
  bool touchesAnything(int i) const override {
    const btCollisionObject* me = bodies_[size_t(i)].body.get();
    btDispatcher* d = world_->getDispatcher();
    for (int m = 0; m < d->getNumManifolds(); ++m) {
      const btPersistentManifold* man = d->getManifoldByIndexInternal(m);
      if (man->getBody0() != me && man->getBody1() != me) continue;
      for (int j = 0; j < man->getNumContacts(); ++j)
        if (man->getContactPoint(j).getDistance() <= 0.01f) return true;
    }
    return false;
  }
  void disableCollider(int i) override {
    btRigidBody& b = rb(i);
    world_->removeRigidBody(&b);
    world_->addRigidBody(&b, 1, 0);
    b.activate(true);
  }
  void remove(int i) override {
    if (hand_ == bodies_[size_t(i)].body.get()) hand_ = nullptr;
    world_->removeRigidBody(bodies_[size_t(i)].body.get());
    bodies_.erase(bodies_.begin() + i);
    for (auto& b : bodies_) b.body->activate(true);
    info_.erase(info_.begin() + i);
  }
  int add(Vec3 p, Quat r, BlockInfo info) override {
    bodies_.push_back(makeBody(half_, 1, btTransform(toBt(r), toBt(p))));
    info_.push_back(info);
    return count() - 1;
  }
  bool allAsleep() const override { return awakeCount() == 0; }
  int awakeCount() const override {
    int n = 0;
    for (const auto& b : bodies_) n += b.body->isActive() ? 1 : 0;
    return n;
  }
  double physicsSeconds() const override { return seconds_; }
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
  const btCollisionObject* bulletBody(int i) const { return bodies_[size_t(i)].body.get(); }

 private:
  struct Body {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> body;
  };
  // The held block (user index 1) slides with a share of the friction, as in our layer.
  static float& handShare() {
    static float share = 1;
    return share;
  }
  template <bool Friction>
  static btScalar mean(const btCollisionObject* a, const btCollisionObject* b) {
    if (!Friction) return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
    const btScalar m = (a->getFriction() + b->getFriction()) * btScalar(0.5);
    return a->getUserIndex() == 1 || b->getUserIndex() == 1 ? m * handShare() : m;
  }
  void refreshHandFriction(const btCollisionObject* hand) {
    handShare() = handFriction_;
    btDispatcher* d = world_->getDispatcher();
    for (int m = 0; m < d->getNumManifolds(); ++m) {
      btPersistentManifold* man = d->getManifoldByIndexInternal(m);
      if (man->getBody0() != hand && man->getBody1() != hand) continue;
      for (int j = 0; j < man->getNumContacts(); ++j)
        man->getContactPoint(j).m_combinedFriction = mean<true>(man->getBody0(), man->getBody1());
    }
  }
  static btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
  static btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
  static Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  btRigidBody& rb(int i) const { return *bodies_[size_t(i)].body; }
  Body makeBody(btVector3 half, float mass, const btTransform& at) {
    Body b;
    b.shape = std::make_unique<btBoxShape>(half);
    b.shape->setMargin(margin_);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.shape.get(), inertia);
    ci.m_startWorldTransform = at;
    ci.m_friction = friction_;
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setSleepingThresholds(sleepLinear_, sleepAngular_);
    b.body->setDamping(linearDamping_, angularDamping_);
    if (anchors_) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
    world_->addRigidBody(b.body.get());
    return b;
  }
  // The hand, one sub-step towards its target: a kinematic body is moved (Bullet takes its
  // speed from the move), the other kind is given the sideways speed of the move.
  void moveHand(float dt) {
    if (!hand_) return;
    btTransform t = hand_->getWorldTransform();
    const Vec3 at = fromBt(t.getOrigin());
    Vec3 to = handTarget_ - at;
    if (!kinematicHand_) to.y = 0;
    const float left = glm::length(to), step = handSpeed_ * dt;
    const Vec3 move = step < left ? to * (step / left) : to;
    if (step >= left) handMoving_ = false;
    if (kinematicHand_) {
      t.setOrigin(toBt(at + move));
      hand_->setWorldTransform(t);
      return;
    }
    if (left > 0 && handMoving_) hand_->activate(true);
    const btVector3 v = hand_->getLinearVelocity();
    const Vec3 want = handMoving_ || step >= left ? move / dt : Vec3(0);
    hand_->setLinearVelocity(handVelocity(v, toBt(want), to, left, dt) + btVector3(0, v.y(), 0));
    if (handMoving_ && v.x() * v.x() + v.z() * v.z() < sleepSpeed_ * sleepSpeed_) {
      blocked_ += dt;
      if (blocked_ >= sleepAfterHand_) handMoving_ = false;
    } else {
      blocked_ = 0;
    }
    hand_->setAngularVelocity(hand_->getAngularVelocity() * btVector3(1, 0, 1));
    carry(*hand_, handTarget_.y, dt);
  }
  // As in our layer: sideways the hand slows the block down at will but speeds it up (towards
  // the target, or against what pushes it aside) only with the push of a finger as far ahead
  // as it is, plus 0.01.
  btVector3 handVelocity(btVector3 v, btVector3 want, Vec3 to, float left, float dt) const {
    v.setY(0);
    if (!(handStiffness_ > 0)) return want;
    const float most = handStiffness_ * (left + 0.01f) * dt;
    const btVector3 dir = left > 1e-4f ? btVector3(to.x, 0, to.z) / left : btVector3(0, 0, 0);
    const float speed = v.dot(dir), asked = want.dot(dir);
    const float forward = asked > speed + most ? speed + most : asked;
    btVector3 change = (want - dir * asked) - (v - dir * speed);
    if (change.length() > most) change *= most / change.length();
    return dir * forward + (v - dir * speed) + change;
  }
  // As in our layer: the solver starts from the last step's impulses, which scale with the
  // step's length; a switch of step length left without this would jolt the tower.
  void rescaleWarmStart(float ratio) {
    btDispatcher* d = world_->getDispatcher();
    for (int m = 0; m < d->getNumManifolds(); ++m) {
      btPersistentManifold* man = d->getManifoldByIndexInternal(m);
      for (int j = 0; j < man->getNumContacts(); ++j) {
        btManifoldPoint& p = man->getContactPoint(j);
        p.m_appliedImpulse *= ratio;
        p.m_appliedImpulseLateral1 *= ratio;
        p.m_appliedImpulseLateral2 *= ratio;
      }
    }
  }
  // The hand's share of the weight and of keeping the block level (see the class comment).
  void carry(btRigidBody& b, float targetY, float dt) {
    const float mass = 1 / b.getInvMass(), weight = mass * 9.81f;
    const float sag = targetY - b.getWorldTransform().getOrigin().y() - 0.005f;
    if (sag > 0) {
      const float k = weight / 0.015f, c = 2 * std::sqrt(k * mass);
      b.applyCentralImpulse(btVector3(0, std::clamp(k * sag - c * b.getLinearVelocity().y(), 0.0f, 2 * weight) * dt, 0));
    }
    btQuaternion off = b.getWorldTransform().getRotation() * handRotation_.inverse();
    if (off.w() < 0) off = -off;
    const float angle = off.getAngle();
    btVector3 axis = off.getAxis();
    axis.setY(0);
    if (angle <= 0.0175f || axis.length2() < 1e-8f) return;
    axis.normalize();
    const float most = 2 * weight * half_.length();
    const float inertia = std::max(axis.dot(b.getInvInertiaTensorWorld().inverse() * axis), 1e-6f);
    const float k = weight * half_.length() / 0.07f, c = 2 * std::sqrt(k * inertia);
    const float turn = std::clamp(k * (angle - 0.0175f) + c * b.getAngularVelocity().dot(axis), 0.0f, most);
    b.applyTorqueImpulse(-axis * (turn * dt));
  }

  float friction_;
  float sleepAfter_, sleepLinear_, sleepAngular_, handMaxSpeed_;
  float linearDamping_ = 0, angularDamping_ = 0, margin_ = 0.02f;
  bool kinematicHand_;
  int subSteps_, handSubSteps_;
  bool handMoving_ = false;
  float lastDt_ = 0;
  float handFriction_, handStiffness_, sleepSpeed_, sleepAfterHand_;
  float blocked_ = 0;
  bool anchors_ = false;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btVector3 half_;
  Body ground_;
  std::vector<Body> bodies_;
  btRigidBody* hand_ = nullptr;
  btQuaternion handRotation_ = btQuaternion::getIdentity();
  Vec3 handTarget_{0, 0, 0};
  float handSpeed_ = 0;
  double game_ = 0, acc_ = 0, seconds_ = 0;
};

}  // namespace tg::bench
