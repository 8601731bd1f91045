#pragma once
// The two towers the physics bench compares: the tower game's tower on our physics layer,
// run through the real frame loop, and the same tower in a Bullet world stepped directly
// (four 0.005 s sub-steps a tick, Bullet's own solver defaults, the block's friction and
// margin, bodies sleeping at the same speeds and calm time as ours). Removing a block wakes
// the tower, as a game would have to. Both are driven through one interface so that every protocol runs on both.
#include <btBulletDynamicsCommon.h>

#include <time.h>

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
  bool useHold = true;  // the drag tells the layer the block is held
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
  virtual Vec3 right(int i) const = 0;  // the block's own x axis in the world
  virtual Vec3 velocity(int i) const = 0;
  virtual void setVelocity(int i, Vec3 v) = 0;
  virtual void setPosition(int i, Vec3 p) = 0;
  virtual void wake(int i) = 0;
  virtual void setGravity(int i, bool on) = 0;
  virtual void freezeRotation(int i, bool frozen) = 0;
  virtual void hold(int i, bool held) = 0;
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
  LayerTower(const TowerOptions& o, int floors) : useHold_(o.useHold), scene_(SceneSettings{"bench", 1080, 1920}) {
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
  Vec3 velocity(int i) const override { return body(i)->velocity(); }
  void setVelocity(int i, Vec3 v) override { body(i)->setVelocity(v); }
  void setPosition(int i, Vec3 p) override { blocks_[size_t(i)]->transform().setPosition(p); }
  void wake(int i) override { body(i)->wakeUp(); }
  void setGravity(int i, bool on) override { body(i)->setUseGravity(on); }
  void freezeRotation(int i, bool f) override { body(i)->setFreezeRotation(f); }
  void hold(int i, bool held) override {
    if (useHold_) body(i)->setHeld(held);
  }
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

 private:
  RigidBody* body(int i) const { return blocks_[size_t(i)]->get<RigidBody>(); }
  bool useHold_;
  Scene scene_;
  ManualFrameClock clock_{kFrameSeconds};
  NoInput input_;
  std::unique_ptr<FrameLoop> loop_;
  DemoTower tower_;
  std::vector<GameObject*> blocks_;
  double start_ = 0, seconds_ = 0;
};

// The same tower in a plain Bullet world: fixed 0.02 s ticks of four 0.005 s sub-steps.
// Friction combines by the mean here too (the combination is process-wide in Bullet and
// our layer sets it).
class DirectTower final : public TowerSim {
 public:
  DirectTower(const TowerOptions& o, int floors)
      : friction_(o.friction),
        sleepAfter_(o.physics.sleepAfterSeconds),
        sleepLinear_(o.physics.sleepLinearSpeed),
        sleepAngular_(o.physics.sleepAngularSpeedRadians) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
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
    gDeactivationTime = sleepAfter_;  // process-wide in Bullet; our layer sets its own
    game_ += kFrameSeconds * kTimeScale;
    acc_ += kFrameSeconds * kTimeScale;
    while (acc_ >= 0.02 * (1 - 1e-9)) {
      for (int i = 0; i < 4; ++i) world_->stepSimulation(0.005f, 0, 0.005f);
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
  void hold(int, bool) override {}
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

 private:
  struct Body {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> body;
  };
  static btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
  static btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
  static Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  btRigidBody& rb(int i) const { return *bodies_[size_t(i)].body; }
  Body makeBody(btVector3 half, float mass, const btTransform& at) {
    Body b;
    b.shape = std::make_unique<btBoxShape>(half);
    b.shape->setMargin(0.02f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.shape.get(), inertia);
    ci.m_startWorldTransform = at;
    ci.m_friction = friction_;
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setSleepingThresholds(sleepLinear_, sleepAngular_);
    world_->addRigidBody(b.body.get());
    return b;
  }

  float friction_;
  float sleepAfter_, sleepLinear_, sleepAngular_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btVector3 half_;
  Body ground_;
  std::vector<Body> bodies_;
  double game_ = 0, acc_ = 0, seconds_ = 0;
};

}  // namespace tg::bench
