/*
 * Keeps only local placement and works out world values by walking up the parents on each call.
 * World setters convert into the parent's space and go through the local setters, which ignore
 * equal values and otherwise call changed(). That bumps versions down the subtree and tells the
 * scene. setWorldFromPhysics takes the same path, then puts this transform's own version back.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tg {

void Transform::changed() {
  ++version_;
  // Children move with their parent.
  for (const ObjectRef& c : children_)
    if (GameObject* child = c.get()) child->transform().changed();
  if (Scene* s = owner_->sceneIfAny()) {
    s->placementChanged();
    s->markObjectChanged(*owner_);
  }
}

void Transform::setLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(Quat q) {
  // Normalized before the comparison, so a scaled copy of the same rotation is no change.
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  changed();
}

void Transform::setLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  changed();
}

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const {
  const GameObject* p = parent_.get();
  return p ? p->transform().worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
  const GameObject* p = parent_.get();
  // The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return p ? Vec3(p->transform().worldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const GameObject* p = parent_.get();
  // With an unrotated parent at (2, 0, 0) of scale 2, world (6, 0, 0) becomes local (2, 0, 0).
  setLocalPosition(p ? Vec3(glm::inverse(p->transform().worldMatrix()) * Vec4(world, 1)) : world);
}

Quat Transform::rotation() const {
  const GameObject* p = parent_.get();
  return p ? p->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const GameObject* p = parent_.get();
  setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  const GameObject* p = parent_.get();
  // Multiplied axis by axis, ignoring rotations: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1).
  return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-9f) return;
  setRotation(quatLookRotation(dir, up));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = quatFromAxisDegrees(axis, degrees);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::setWorldFromPhysics(Vec3 position, Quat rotation) {
  const uint64_t before = version_;
  setPosition(position);
  setRotation(rotation);
  // Physics owns this change; keep the version so it is not mistaken for a teleport.
  // Children still saw their own bump through changed().
  version_ = before;
}

void Transform::setParent(GameObject* parent, bool keepWorld) {
  GameObject* old = parent_.get();
  if (old == parent) return;
  // Read before parent_ changes, since both are computed through the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  if (old) {
    auto& sib = old->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), ObjectRef(owner_)), sib.end());
  }
  parent_ = ObjectRef(parent);
  if (parent) parent->transform().children_.push_back(ObjectRef(owner_));
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
  }
  // The setters above may have met equal local values or not run at all, yet the world placement
  // can still differ under the new parent.
  changed();
  owner_->parentChanged();
}

}  // namespace tg
