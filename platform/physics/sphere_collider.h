#pragma once
// A sphere: `radius` in the object's local units, scaled by the largest axis of the
// object's world scale.
#include "platform/physics/collider.h"

namespace tg {

struct SphereColliderSettings {
  float radius = 0.5f;
  ColliderSettings collider;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
 public:
  SphereCollider() = default;
  explicit SphereCollider(const SphereColliderSettings& s) : Cloneable(s.collider), radius_(s.radius) {}

  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_ = 0.5f;
};

}  // namespace tg
