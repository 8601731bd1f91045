#pragma once
// A box: `size` in the object's local units, scaled by the object's world scale.
#include "platform/physics/collider.h"

namespace tg {

struct BoxColliderSettings {
  Vec3 size{1, 1, 1};
  ColliderSettings collider;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const BoxColliderSettings& s) : Cloneable(s.collider), size_(s.size) {}

  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace tg
