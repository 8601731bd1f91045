// A body held by the player's hand is placed by game code every frame. A resting tower in
// contact with it is one island with it, so left to Bullet every move of the hand would
// keep the whole tower awake, stepped finely, for the whole drag. Instead, once everything
// but the held bodies has come to rest, the resting bodies are frozen: their mass is taken
// away (Bullet then treats them as static: they neither move, nor wake, nor join an island)
// and given back when the held body's contacts change, when the hold ends, or before
// anything else changes the world. A frozen body keeps its contact points and the
// impulses it rested with, so it wakes without a jolt.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/internal/bullet_scene.h"
#include "platform/physics/rigid_body.h"

namespace tg::physics_detail {

namespace {

float massOf(const Entry& e) {
  const float m = e.body ? e.body->mass() : 1.0f;
  return std::isfinite(m) && m > 0 ? std::max(m, 1e-4f) : 1.0f;
}

}  // namespace

bool BulletScene::isHeld(const Entry& e) const {
  return e.rb && e.key.kind == BodyKind::Dynamic && e.body && e.body->isHeld();
}

void BulletScene::holdChanged(const GameObject& o) {
  Entry* e = find(o.id());
  if (!e || !e->rb) return;
  thaw();
  if (!e->body || !e->body->isHeld()) wakePartners(*e);
  applyMotionProperties(*e);
}

void BulletScene::thaw() {
  if (!frozen_) return;
  frozen_ = false;
  for (auto& e : entries_) {
    e->heldPartners.clear();
    if (!e->frozen) continue;
    e->frozen = false;
    if (!e->rb) continue;
    const float mass = massOf(*e);
    btVector3 inertia(0, 0, 0);
    e->shape->calculateLocalInertia(mass, inertia);
    e->rb->setMassProps(mass, inertia);  // also clears the static flag
    e->rb->updateInertiaTensor();
    e->rb->activate(true);
  }
}

std::vector<uint32_t> BulletScene::partnersOf(const Entry& e, float withinUnits) const {
  std::vector<uint32_t> out;
  const btScalar limit = btScalar(withinUnits);
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == e.rb.get()   ? m->getBody1()
                                     : m->getBody1() == e.rb.get() ? m->getBody0()
                                                                   : nullptr;
    if (!other) continue;
    bool touching = false;
    for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= limit;
    const auto* o = static_cast<const Entry*>(other->getUserPointer());
    if (touching && o && o->key.touches) out.push_back(o->serial);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void BulletScene::freezeResting() {
  for (auto& e : entries_) {
    if (!e->rb || !e->dynamic() || isHeld(*e) || !e->key.touches) continue;
    btRigidBody& rb = *e->rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setMassProps(0, btVector3(0, 0, 0));  // static for the solver and the islands
    rb.forceActivationState(ISLAND_SLEEPING);
    e->frozen = true;
  }
  frozen_ = true;
  for (auto& e : entries_)
    if (isHeld(*e)) e->heldPartners = partnersOf(*e, settings_.touchingDistanceUnits);
}

// A partner is lost once the bounds of the two boxes, widened by the distance at which a
// contact ends, no longer meet: the tower's blocks stand square, so their bounds are their
// shapes, and unlike contact points the bounds do not come and go while a block slides
// over a support a hair lower than the others. A new partner counts once it overlaps, so a
// neighbour hovering at the edge of touching does not thaw the tower again and again.
bool BulletScene::heldContactsChanged(const Entry& e) const {
  const btScalar keep = btScalar(std::max(settings_.keepTouchingDistanceUnits, settings_.touchingDistanceUnits));
  btVector3 lo, hi;
  e.rb->getCollisionShape()->getAabb(e.rb->getWorldTransform(), lo, hi);
  lo -= btVector3(keep, keep, keep);
  hi += btVector3(keep, keep, keep);
  for (uint32_t p : e.heldPartners) {
    const Entry* o = bySerial_.count(p) ? bySerial_.at(p) : nullptr;
    if (!o || !o->rb || !o->key.touches) return true;
    btVector3 olo, ohi;
    o->rb->getCollisionShape()->getAabb(o->rb->getWorldTransform(), olo, ohi);
    for (int axis = 0; axis < 3; ++axis)
      if (ohi[axis] < lo[axis] || olo[axis] > hi[axis]) return true;
  }
  for (uint32_t p : partnersOf(e, 0))
    if (!std::binary_search(e.heldPartners.begin(), e.heldPartners.end(), p)) return true;
  return false;
}

void BulletScene::updateHolds() {
  bool anyHeld = false;
  for (const auto& e : entries_) anyHeld = anyHeld || isHeld(*e);
  if (!anyHeld || !settings_.freezeAroundHeld) {
    thaw();
    return;
  }
  if (frozen_) {
    for (const auto& e : entries_)
      if (isHeld(*e) && heldContactsChanged(*e)) {
        thaw();
        return;
      }
    return;
  }
  // Freeze once every other body that takes part has been calm for the sleep time.
  const btScalar calmFor = btScalar(std::max(settings_.sleepAfterSeconds, 0.0f));
  for (const auto& e : entries_) {
    if (!e->rb || !e->dynamic() || isHeld(*e) || !e->key.touches || !e->rb->isActive()) continue;
    if (e->rb->getDeactivationTime() < calmFor) return;
  }
  freezeResting();
}

}  // namespace tg::physics_detail
