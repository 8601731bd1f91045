/*
 * Drives a BulletScene through the fixed ticks of one scene and answers overlap and ray queries on
 * it. In a tick, placements set by game code go in, the world steps, bodies write their placements
 * back, and the touching pairs go to the contact ledger. The ledger's contacts are keyed by entry
 * serials, so they can still be closed after a body has left the world. A ray hit finds its
 * collider through the entry kept as the Bullet object's user pointer.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/internal/bullet_scene.h"
#include "platform/physics/internal/contact_ledger.h"
#include "platform/physics/sphere_collider.h"

namespace tg {

using physics_detail::BulletScene;
using physics_detail::Entry;

namespace {

PhysicsSettings initialSettings() {
  const PlatformServices& p = platform();
  // Without program settings the defaults of PhysicsSettings hold. This is read when the world is
  // built; later changes come in through configure.
  return p.settings ? physicsSettingsFrom(*p.settings) : PhysicsSettings{};
}

// Passed to the ledger as a plain function, with the BulletScene as its context. A serial that has
// no entry gives an empty reference.
ObjectRef resolveSerial(void* context, uint32_t serial) {
  Entry* e = static_cast<BulletScene*>(context)->findBySerial(serial);
  return e ? e->object : ObjectRef();
}

// Whether any part of the collider lies within the sphere.
bool overlaps(const Entry& e, const GameObject& o, Vec3 centre, float radius) {
  const Vec3 scale = e.key.scale;
  const Quat r = o.transform().rotation();
  const Vec3 c = o.transform().position() + r * e.offset;
  if (e.key.sphere) {
    const float sr = std::abs(e.key.size.x) * std::max({scale.x, scale.y, scale.z});
    return glm::length(centre - c) <= radius + sr;
  }
  // In the box's own axes the nearest point of the box is a clamp per axis. Half sizes (1, 0.5, 1)
  // and a local centre (2, 0, 0) give (1, 0, 0), one unit away, so a radius of 1 still counts as
  // touching.
  const Vec3 half = glm::abs(e.key.size) * scale * 0.5f;
  const Vec3 local = glm::inverse(r) * (centre - c);
  const Vec3 nearest = glm::clamp(local, -half, half);
  return glm::length(local - nearest) <= radius;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      bullet_(std::make_unique<BulletScene>(initialSettings())),
      ledger_(std::make_unique<physics_detail::ContactLedger>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::configure(const PhysicsSettings& settings) { bullet_->configure(settings); }
const PhysicsSettings& PhysicsWorld::settings() const { return bullet_->settings(); }

void PhysicsWorld::fixedStep(double seconds) {
  ++ticks_;
  // Nothing placed since the last pass: every body's seen version still holds.
  if (scene_.placementsStamp() != placementsSeen_) {
    placementsSeen_ = scene_.placementsStamp();
    bullet_->takeOverPlacements();
  }
  if (bullet_->hasWork()) {
    bullet_->step(seconds);
    bullet_->writeBackPlacements();
    bullet_->takeStructureChanged();
    const PhysicsSettings& s = bullet_->settings();
    // A pair begins within the first distance and ends outside the second. The max keeps the
    // second from being the narrower: with 0.03 to touch and 0.02 to keep, a pair at 0.025 would
    // otherwise count as begun and ended at once.
    ledger_->update(bullet_->touchingPairs(s.touchingDistanceUnits),
                    bullet_->touchingPairs(std::max(s.keepTouchingDistanceUnits, s.touchingDistanceUnits)),
                    &resolveSerial, bullet_.get());
  } else {
    ++idleTicks_;
  }
}

void PhysicsWorld::objectLeaving(GameObject& object) {
  Entry* e = bullet_->find(object.id());
  if (!e) return;
  // The serial is noted before forget, because objectDestroyed no longer finds an entry and needs
  // it to close the contacts.
  leaving_.emplace_back(object.id(), e->serial);
  bullet_->forget(object);
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
  uint32_t serial = 0;
  if (Entry* e = bullet_->find(object.id())) {
    serial = e->serial;
    bullet_->forget(object);
  } else {
    auto it = std::find_if(leaving_.begin(), leaving_.end(), [&](const auto& l) { return l.first == object.id(); });
    // Neither in the world nor noted as leaving: there is no serial to close contacts under.
    if (it == leaving_.end()) return;
    serial = it->second;
    leaving_.erase(it);
  }
  ledger_->closeAllOf(serial);
}

void PhysicsWorld::setHoldTarget(GameObject& object, Vec3 target) {
  // Reached one frame after it is set: a target moved every frame is followed at its speed.
  const GameTime& t = scene_.time();
  // The longer of frame and tick is the time to reach the target: a 0.033 s frame with a 0.02 s
  // tick gives 0.033, a 0.01 s frame gives 0.02.
  bullet_->setHoldTarget(object, target, std::max(t.frameSeconds, t.physicsStepSeconds));
}

void PhysicsWorld::refresh(GameObject& object) { bullet_->refresh(object); }
void PhysicsWorld::forget(GameObject& object) { bullet_->forget(object); }

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius) const {
  std::vector<Collider*> out;
  // Written this way round so that NaN is turned away along with negative radii; zero tests a
  // single point.
  if (!(radius >= 0)) return out;
  for (const auto& e : bullet_->entries()) {
    GameObject* o = e->object.get();
    if (!o || !e->rb || !e->collider || !e->key.touches || o->isBeingDestroyed()) continue;
    // The test reads the object's transform, not Bullet's copy, so moves since the last tick count
    // without a take-over.
    if (overlaps(*e, *o, centre, radius)) out.push_back(e->collider);
  }
  return out;
}

std::vector<GameObject*> PhysicsWorld::overlapSphereObjects(Vec3 centre, float radius) const {
  std::vector<GameObject*> out;
  for (Collider* c : overlapSphere(centre, radius)) out.push_back(&c->gameObject());
  return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
  const float len = glm::length(direction);
  // The negated comparisons also turn away NaN. An infinite distance is refused because the ray
  // needs a finite end point.
  if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
  // Placements made since the last tick count for what the pointer hits now.
  bullet_->takeOverPlacements();
  const Vec3 dir = direction / len;
  const btVector3 from = physics_detail::toBt(origin);
  const btVector3 to = physics_detail::toBt(origin + dir * maxDistance);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = physics_detail::kGroupAll;
  cb.m_collisionFilterMask = physics_detail::kGroupAll;
  bullet_->world().rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.m_collisionObject) return std::nullopt;
  const auto* e = static_cast<const Entry*>(cb.m_collisionObject->getUserPointer());
  if (!e || !e->collider) return std::nullopt;
  RaycastHit hit;
  hit.collider = e->collider;
  hit.object = e->object.get();
  if (!hit.object) return std::nullopt;
  hit.point = physics_detail::fromBt(cb.m_hitPointWorld);
  hit.normal = physics_detail::fromBt(cb.m_hitNormalWorld);
  // Bullet gives the hit as a fraction of the segment: 0.25 of a 1000 unit ray is 250 units. This
  // holds because dir has length one.
  hit.distance = float(cb.m_closestHitFraction) * maxDistance;
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycastFromScreen(Vec2 screenPoint) const {
  const Camera* cam = Camera::main(scene_);
  if (!cam) return std::nullopt;
  const Ray ray = cam->screenRay(screenPoint, scene_.screenSize());
  return raycast(ray.origin, ray.direction, cam->farClip);
}

PhysicsStats PhysicsWorld::stats() const {
  PhysicsStats s;
  s.ticks = ticks_;
  s.idleTicks = idleTicks_;
  s.worldSteps = bullet_->worldSteps();
  for (const auto& e : bullet_->entries()) {
    if (!e->rb || e->key.kind == physics_detail::BodyKind::Static) continue;
    ++s.bodies;
    if (e->rb->isActive()) ++s.awakeBodies;
  }
  s.openContacts = ledger_->openCount();
  return s;
}

uint64_t PhysicsWorld::motionStamp() const { return bullet_->motionStamp(); }

int PhysicsWorld::openContactsOf(const GameObject& object) const {
  const Entry* e = bullet_->find(object.id());
  // An object without an entry counts as zero, even if the ledger still holds contacts under its
  // old serial.
  return e ? ledger_->openCountOf(e->serial) : 0;
}

}  // namespace tg
