#include "platform/physics/internal/bullet_scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/internal/solver_rows.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace tg::physics_detail {

namespace {

uint64_t objectKey(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

// Two surfaces combine by the mean of their values, so a friction of 0.8 on both blocks
// means 0.8 between them. A held body slides on its contacts with a share of that.
btScalar handFrictionShare = 1;  // of the world stepping now

bool heldBody(const btCollisionObject* o) {
  const auto* e = static_cast<const Entry*>(o->getUserPointer());
  return e && e->held;
}
btScalar meanOfTwo(const btCollisionObject* a, const btCollisionObject* b, bool friction) {
  const btScalar x = friction ? a->getFriction() : a->getRestitution();
  const btScalar y = friction ? b->getFriction() : b->getRestitution();
  return (x + y) * btScalar(0.5);
}
btScalar combineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const btScalar mean = meanOfTwo(a, b, true);
  return heldBody(a) || heldBody(b) ? mean * handFrictionShare : mean;
}
btScalar combineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return meanOfTwo(a, b, false);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// Zero, negative or broken scales would give Bullet an empty or inside-out shape.
Vec3 usableScale(Vec3 s) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    const float a = std::isfinite(s[i]) ? std::abs(s[i]) : 1.0f;
    out[i] = std::max(a, 1e-3f);
  }
  return out;
}

float usableMass(float m) { return std::isfinite(m) && m > 0 ? std::max(m, 1e-4f) : 1.0f; }

void configureSolver(btDiscreteDynamicsWorld& world, const PhysicsSettings& s) {
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = std::clamp(s.solverIterations, 1, 1000);
  // Two friction directions per contact point hold a resting block both ways along the
  // contact, not only against its last sliding direction.
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS |
                      SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
  info.m_warmstartingFactor = btScalar(s.warmStartingFactor);
  info.m_splitImpulse = true;
  info.m_erp = btScalar(s.contactErp);
  info.m_erp2 = btScalar(s.contactErp);
  info.m_splitImpulsePenetrationThreshold = btScalar(-std::abs(s.quietCorrectionDepthUnits));
  info.m_linearSlop = btScalar(std::max(s.allowedOverlapUnits, 0.0f));
  info.m_frictionERP = btScalar(s.frictionErp);
  world.setGravity(toBt(s.gravity));
}

}  // namespace

BulletScene::BulletScene(const PhysicsSettings& settings) : settings_(settings) {
  gCalculateCombinedFrictionCallback = &combineFriction;
  gCalculateCombinedRestitutionCallback = &combineRestitution;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<ContactSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  // Sleeping bodies and statics keep their bounds; moved ones are updated one by one.
  world_->setForceUpdateAllAabbs(false);
  configureSolver(*world_, settings_);
}

BulletScene::~BulletScene() {
  for (auto& e : entries_)
    if (e->rb) world_->removeRigidBody(e->rb.get());
}

void BulletScene::configure(const PhysicsSettings& settings) {
  settings_ = settings;
  configureSolver(*world_, settings_);
  for (auto& e : entries_) {
    GameObject* o = e->object.get();
    if (!o || !e->rb) continue;
    // The margin is part of the shape; rebuild so it takes the new one.
    rebuild(*e, *o, e->key);
  }
}

Entry* BulletScene::find(ObjectId id) {
  auto it = byObject_.find(objectKey(id));
  return it == byObject_.end() ? nullptr : it->second;
}
const Entry* BulletScene::find(ObjectId id) const {
  auto it = byObject_.find(objectKey(id));
  return it == byObject_.end() ? nullptr : it->second;
}
Entry* BulletScene::findBySerial(uint32_t serial) {
  auto it = bySerial_.find(serial);
  return it == bySerial_.end() ? nullptr : it->second;
}

ShapeKey BulletScene::desiredKey(GameObject& o) const {
  ShapeKey k;
  // An object whose destruction was asked is out of physics for good.
  if (!o.sceneIfAny() || !o.activeInHierarchy() || o.isBeingDestroyed()) return k;
  const std::vector<Collider*> colliders = o.getAll<Collider>();
  assert(colliders.size() <= 1 && "one collider per object takes part in physics");
  const RigidBody* body = o.get<RigidBody>();
  if (colliders.empty() && !body) return k;
  k.present = true;
  k.kind = !body ? BodyKind::Static : body->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
  k.scale = usableScale(o.transform().lossyScale());
  if (!colliders.empty()) {
    const Collider* c = colliders.front();
    k.collider = c;
    k.touches = c->enabled();
    k.center = c->center();
    if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
      k.size = box->size();
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
      k.sphere = true;
      k.size = Vec3(sphere->radius(), 0, 0);
    }
  }
  // A static that touches nothing has no reason to be in the world.
  if (k.kind == BodyKind::Static && !k.touches) k.present = false;
  return k;
}

btTransform BulletScene::bodyPlacement(const GameObject& o, Vec3 offset) const {
  const Vec3 p = o.transform().position();
  const Quat r = o.transform().rotation();
  return btTransform(toBt(r), toBt(p + r * offset));
}

void BulletScene::refresh(GameObject& o) {
  const ShapeKey key = desiredKey(o);
  Entry* e = find(o.id());
  if (!e) {
    if (!key.present) return;
    auto owned = std::make_unique<Entry>();
    owned->serial = nextSerial_++;
    owned->object = ObjectRef(&o);
    e = owned.get();
    byObject_[objectKey(o.id())] = e;
    bySerial_[e->serial] = e;
    entries_.push_back(std::move(owned));
  }
  const std::vector<Collider*> colliders = o.getAll<Collider>();
  e->collider = colliders.empty() ? nullptr : colliders.front();
  e->body = o.get<RigidBody>();
  if (e->rb && key == e->key) {
    applyMotionProperties(*e);
    return;
  }
  rebuild(*e, o, key);
}

void BulletScene::removeFromWorld(Entry& e) {
  if (!e.rb) return;
  wakePartners(e);
  world_->removeRigidBody(e.rb.get());
  e.rb.reset();
  e.shape.reset();
  structureChanged_ = true;
  ++motionStamp_;
}

void BulletScene::rebuild(Entry& e, GameObject& o, const ShapeKey& key) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  const bool hadMotion = e.rb && e.dynamic() && key.kind == BodyKind::Dynamic;
  if (hadMotion) {
    linear = e.rb->getLinearVelocity();
    angular = e.rb->getAngularVelocity();
  }
  removeFromWorld(e);
  e.key = key;
  if (!key.present) return;

  const Vec3 scale = key.scale;
  if (key.collider && !key.sphere) {
    const Vec3 half = glm::max(Vec3(std::abs(key.size.x), std::abs(key.size.y), std::abs(key.size.z)) * scale * 0.5f,
                               Vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // The margin rounds the corners inside the box; it must stay well below its half sizes.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(btScalar(std::clamp(settings_.collisionMarginUnits, 0.0f, 0.2f * smallest)));
    e.shape = std::move(box);
  } else {
    const float r = key.collider ? std::abs(key.size.x) * std::max({scale.x, scale.y, scale.z}) : 0.05f;
    e.shape = std::make_unique<btSphereShape>(btScalar(std::max(r, 1e-3f)));
  }
  e.offset = key.center * scale;

  const float mass = key.kind == BodyKind::Dynamic ? usableMass(e.body ? e.body->mass() : 1.0f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  btTransform start = bodyPlacement(o, e.offset);
  if (!finite(fromBt(start.getOrigin()))) start.setIdentity();
  info.m_startWorldTransform = start;
  e.rb = std::make_unique<btRigidBody>(info);
  e.rb->setUserPointer(&e);
  int group = kGroupStatic;
  int mask = kGroupDynamic | kGroupKinematic;
  if (key.kind == BodyKind::Kinematic) {
    e.rb->setCollisionFlags(e.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    e.rb->setActivationState(DISABLE_DEACTIVATION);
    group = kGroupKinematic;
    mask = kGroupAll;
  } else if (key.kind == BodyKind::Dynamic) {
    group = kGroupDynamic;
    mask = kGroupAll;
  }
  if (!key.touches) mask = 0;
  applyMotionProperties(e);
  world_->addRigidBody(e.rb.get(), group, mask);
  if (key.kind == BodyKind::Dynamic) {
    // addRigidBody resets gravity; put the body's own choice back.
    applyMotionProperties(e);
    if (hadMotion) {
      e.rb->setLinearVelocity(linear);
      if (!(e.body && e.body->freezeRotation())) e.rb->setAngularVelocity(angular);
    }
  }
  e.seenVersion = o.transform().version();
  wakePartners(e);
  structureChanged_ = true;
  ++motionStamp_;
  if (key.kind == BodyKind::Dynamic) addedBodies_ = true;
}

void BulletScene::applyMotionProperties(Entry& e) {
  if (!e.rb) return;
  ++motionStamp_;
  btRigidBody& rb = *e.rb;
  const Collider* c = e.collider;
  const float friction = c && c->friction() >= 0 ? c->friction() : settings_.defaultFriction;
  const float restitution = c && c->restitution() >= 0 ? c->restitution() : settings_.defaultRestitution;
  rb.setFriction(btScalar(friction));
  rb.setRestitution(btScalar(restitution));
  if (settings_.frictionAnchors) rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
  else rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_HAS_FRICTION_ANCHOR);
  if (e.key.kind != BodyKind::Dynamic) return;
  const RigidBody* body = e.body;
  const float mass = usableMass(body ? body->mass() : 1.0f);
  if (std::abs(rb.getMass() - mass) > 1e-7f * mass) {
    btVector3 inertia(0, 0, 0);
    e.shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
  }
  const bool gravity = !body || body->useGravity();
  if (gravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(settings_.gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  const bool frozen = body && body->freezeRotation();
  rb.setAngularFactor(frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  if (frozen) rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setDamping(btScalar(std::clamp(settings_.linearDampingPerSecond, 0.0f, 1.0f)),
                btScalar(std::clamp(settings_.angularDampingPerSecond, 0.0f, 1.0f)));
  rb.setSleepingThresholds(btScalar(settings_.sleepLinearSpeed), btScalar(settings_.sleepAngularSpeedRadians));
  // Fast bodies (a blast) are swept so they cannot pass through a thin floor in one step.
  btVector3 lo, hi;
  e.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 ext = (hi - lo) * btScalar(0.5);
  const btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
  rb.setCcdMotionThreshold(smallest);
  rb.setCcdSweptSphereRadius(smallest * btScalar(0.8));
  applyHold(e);
  rb.activate(true);
}

void BulletScene::forget(const GameObject& o) {
  Entry* e = find(o.id());
  if (!e) return;
  removeFromWorld(*e);
  bySerial_.erase(e->serial);
  byObject_.erase(objectKey(o.id()));
  std::erase_if(entries_, [e](const std::unique_ptr<Entry>& p) { return p.get() == e; });
  structureChanged_ = true;
}

void BulletScene::refreshFrictionOf(const Entry& e) {
  if (!e.rb) return;
  handFrictionShare = btScalar(std::clamp(settings_.handFrictionShare, 0.0f, 1.0f));
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getBody0() != e.rb.get() && m->getBody1() != e.rb.get()) continue;
    const btScalar friction = combineFriction(m->getBody0(), m->getBody1());
    for (int j = 0; j < m->getNumContacts(); ++j) m->getContactPoint(j).m_combinedFriction = friction;
  }
}

void BulletScene::wakePartners(const Entry& e) {
  if (!e.rb) return;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == e.rb.get()) other = m->getBody1();
    else if (m->getBody1() == e.rb.get()) other = m->getBody0();
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void BulletScene::takeOverPlacements() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    GameObject* o = e.object.get();
    if (!o || !e.rb) continue;
    const Transform& t = o->transform();
    if (t.version() == e.seenVersion) continue;
    e.seenVersion = t.version();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    if (!finite(p) || !finite(r)) continue;  // a broken placement is not taken over
    if (usableScale(t.lossyScale()) != e.key.scale) {
      rebuild(e, *o, desiredKey(*o));
      continue;
    }
    const btTransform placement(toBt(r), toBt(p + r * e.offset));
    wakePartners(e);
    e.rb->setWorldTransform(placement);
    // A teleport gives no speed, a kinematic body's placement does (its speed comes from
    // how far it was moved); a held body is put down at its new place and stays there.
    if (e.key.kind != BodyKind::Kinematic) e.rb->setInterpolationWorldTransform(placement);
    if (e.held) {
      e.holdTarget = p;
      e.holdMoving = false;
    }
    if (e.key.kind == BodyKind::Dynamic) e.rb->activate(true);
    world_->updateSingleAabb(e.rb.get());
    structureChanged_ = true;
  }
}

bool BulletScene::moving() const {
  if (addedBodies_) return true;
  const btScalar limit = btScalar(settings_.subStepAboveSpeed);
  const btScalar limit2 = limit * limit;
  for (const auto& e : entries_) {
    // A body that touches nothing needs no accuracy (a freed block falling out of the game).
    if (!e->rb || e->key.kind != BodyKind::Dynamic || !e->rb->isActive() || !e->key.touches) continue;
    // Angular speed counts at the rim: radians per second times the body's half size.
    btVector3 lo, hi;
    e->rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btScalar reach = (hi - lo).length() * btScalar(0.5);
    if (e->rb->getLinearVelocity().length2() > limit2) return true;
    if (e->rb->getAngularVelocity().length2() * reach * reach > limit2) return true;
  }
  return false;
}

bool BulletScene::kinematicAtRest(const Entry& e) const {
  // Placed by game code since (a teleport sets only the world placement): it moves.
  return e.kinematicStood && e.rb->getWorldTransform() == e.rb->getInterpolationWorldTransform();
}

bool BulletScene::kinematicTouchesDynamic() const {
  // A step wakes every dynamic body that shares a manifold with an awake kinematic one.
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if ((a->isKinematicObject() && !b->isStaticOrKinematicObject()) ||
        (b->isKinematicObject() && !a->isStaticOrKinematicObject()))
      return true;
  }
  return false;
}

bool BulletScene::hasWork() const {
  if (structureChanged_ || handsMoving()) return true;
  bool kinematic = false;
  for (const auto& e : entries_) {
    if (!e->rb || e->key.kind == BodyKind::Static || !e->rb->isActive()) continue;
    // Never asleep, but a step over one standing still changes nothing.
    if (e->key.kind == BodyKind::Kinematic && kinematicAtRest(*e)) {
      kinematic = true;
      continue;
    }
    return true;
  }
  return kinematic && kinematicTouchesDynamic();
}

void BulletScene::step(double seconds) {
  if (!(seconds > 0)) return;
  ++motionStamp_;
  // Both are process-wide in Bullet: set for this world's step, whatever ran before it.
  gCalculateCombinedFrictionCallback = &combineFriction;
  gCalculateCombinedRestitutionCallback = &combineRestitution;
  handFrictionShare = btScalar(std::clamp(settings_.handFrictionShare, 0.0f, 1.0f));
  gDeactivationTime = btScalar(std::max(settings_.sleepAfterSeconds, 0.0f));
  // Fine steps from the moment something wakes, moves or arrives until everything sleeps
  // again: switching back and forth while a stack settles would shake it, and a stack woken
  // at one coarse step per tick sinks to where that step comes to rest.
  if (settings_.subStepAboveSpeed <= 0 || moving()) fineSteps_ = true;
  addedBodies_ = false;
  // While a hand moves, its own (fewer) sub-steps: the dragged tower already carries its
  // weight, and the slide costs in proportion to the steps.
  const bool hand = handsMoving() && settings_.handSubSteps > 0;
  const int fine = hand ? settings_.handSubSteps : settings_.subSteps;
  const int n = fineSteps_ ? std::clamp(fine, 1, 64) : 1;
  const int iterations = hand && settings_.handIterations > 0 ? settings_.handIterations : settings_.solverIterations;
  world_->getSolverInfo().m_numIterations = std::clamp(iterations, 1, 1000);
  solver_->interleaveRows = hand;
  const btScalar dt = btScalar(seconds / n);
  if (lastStepSeconds_ > 0 && dt != lastStepSeconds_) rescaleWarmStart(dt / lastStepSeconds_);
  for (const auto& e : entries_)
    if (e->rb && e->key.kind == BodyKind::Kinematic)
      e->kinematicStood = e->rb->getWorldTransform() == e->rb->getInterpolationWorldTransform();
  lastStepSeconds_ = dt;
  for (int i = 0; i < n; ++i) {
    advanceHands(dt);
    applyCalmDamping(dt);
    world_->stepSimulation(dt, 0, dt);
    ++worldSteps_;
  }
  bool awake = false;
  for (const auto& e : entries_)
    if (e->rb && e->key.kind == BodyKind::Dynamic && e->rb->isActive()) awake = true;
  if (!awake) fineSteps_ = false;
}

// On top of the plain damping each body has, so no body keeps a damping of its own. All
// awake bodies or none, by one factor: damping only the slower ones of a swaying stack
// would brake its lower floors under its faster top and shear it apart.
void BulletScene::applyCalmDamping(btScalar dt) {
  if (!(settings_.calmDampingPerSecond > 0)) return;
  const btScalar limit = btScalar(settings_.calmBelowSpeed);
  // A body that touches nothing (a freed block falling out of the game) does not count.
  const auto counts = [](const Entry& e) { return e.inWorld() && e.dynamic() && e.rb->isActive() && e.key.touches; };
  bool rocking = false;
  for (const auto& e : entries_) {
    // While a hand holds anything, pushes and pulls run at the plain damping.
    if (e->held && e->inWorld()) return;
    if (!counts(*e)) continue;
    btVector3 lo, hi;
    e->rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btScalar reach = (hi - lo).length() * btScalar(0.5);
    const btScalar v = e->rb->getLinearVelocity().length(), w = e->rb->getAngularVelocity().length();
    if (v >= limit || w * reach >= limit) return;
    // Below the sleeping speeds a stack is settling, not rocking: left as it was.
    rocking = rocking || v >= btScalar(settings_.sleepLinearSpeed) || w >= btScalar(settings_.sleepAngularSpeedRadians);
  }
  if (!rocking) return;
  const auto extra = [dt](float plain, float calm) {
    const float p = std::clamp(plain, 0.0f, 1.0f), c = std::clamp(calm, 0.0f, 1.0f);
    return c <= p ? btScalar(1) : c >= 1 ? btScalar(0) : btScalar(std::pow((1 - c) / (1 - p), float(dt)));
  };
  const btScalar linear = extra(settings_.linearDampingPerSecond, settings_.calmDampingPerSecond);
  const btScalar angular = extra(settings_.angularDampingPerSecond, settings_.calmDampingPerSecond);
  for (const auto& e : entries_) {
    if (!counts(*e)) continue;
    e->rb->setLinearVelocity(e->rb->getLinearVelocity() * linear);
    e->rb->setAngularVelocity(e->rb->getAngularVelocity() * angular);
  }
}

// The solver starts each step from the impulses of the last one. They scale with the step's
// length, so a change of step length scales them too; left as they were, a step four times
// shorter would start with four times the push a resting stack needs and throw it apart.
void BulletScene::rescaleWarmStart(btScalar ratio) {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      btManifoldPoint& p = m->getContactPoint(j);
      p.m_appliedImpulse *= ratio;
      p.m_appliedImpulseLateral1 *= ratio;
      p.m_appliedImpulseLateral2 *= ratio;
    }
  }
}

void BulletScene::writeBackPlacements() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.rb || e.key.kind != BodyKind::Dynamic || !e.rb->isActive()) continue;
    GameObject* o = e.object.get();
    if (!o) continue;
    const btTransform& w = e.rb->getWorldTransform();
    const Quat r = fromBt(w.getRotation());
    const Vec3 p = fromBt(w.getOrigin()) - r * e.offset;
    if (!finite(p) || !finite(r)) continue;
    o->transform().setWorldFromPhysics(p, r);
    e.seenVersion = o->transform().version();
  }
}

std::vector<uint64_t> BulletScene::touchingPairs(float withinUnits) const {
  std::vector<uint64_t> out;
  const btScalar limit = btScalar(withinUnits);
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    bool touching = false;
    for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= limit;
    if (!touching) continue;
    const auto* a = static_cast<const Entry*>(m->getBody0()->getUserPointer());
    const auto* b = static_cast<const Entry*>(m->getBody1()->getUserPointer());
    if (!a || !b || !a->key.touches || !b->key.touches) continue;
    out.push_back(pairKey(a->serial, b->serial));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool BulletScene::takeStructureChanged() {
  const bool c = structureChanged_;
  structureChanged_ = false;
  return c;
}

}  // namespace tg::physics_detail
