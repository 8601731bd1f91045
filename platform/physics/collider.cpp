/*
 * Passes changes of a collider on to the physics world, which gets the whole object and works out
 * for itself what to rebuild. Setters store the value first and then refresh, because the refresh
 * reads the collider's current settings. Entering the scene registers the object and leaving it
 * makes the world forget it.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_pointer_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace tg {

namespace {

// Only objects of a running scene take part; templates and objects still being built wait
// for onEnterScene.
void refreshObject(GameObject& o) {
  Scene* s = o.sceneIfAny();
  if (!s || s->building()) return;
  // Without a physics world there is nothing to update.
  if (auto* w = s->findSystem<PhysicsWorld>()) w->refresh(o);
}

}  // namespace

void Collider::shapeChanged() { refreshObject(gameObject()); }

void Collider::setCenter(Vec3 c) {
  if (c == settings_.center) return;
  settings_.center = c;
  shapeChanged();
}

void Collider::setEnabled(bool enabled) {
  if (enabled == settings_.enabled) return;
  settings_.enabled = enabled;
  shapeChanged();
}

void Collider::setFriction(float f) {
  // No comparison here: setting the same value again still refreshes the object.
  settings_.friction = f;
  shapeChanged();
}

void Collider::setRestitution(float r) {
  settings_.restitution = r;
  shapeChanged();
}

void Collider::onEnterScene() {
  scene().system<ColliderPointerSystem>();
  // Called directly, not through refreshObject, so the building() check does not hold it back.
  scene().system<PhysicsWorld>().refresh(gameObject());
}

void Collider::onEffectiveActiveChanged(bool) { refreshObject(gameObject()); }

void Collider::onLeaveScene() {
  if (auto* w = scene().findSystem<PhysicsWorld>()) w->forget(gameObject());
}

void BoxCollider::setSize(Vec3 size) {
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

void SphereCollider::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

}  // namespace tg
