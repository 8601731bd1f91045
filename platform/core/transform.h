#pragma once
// Placement of an object: local position, rotation and scale under an optional parent.
// Setters compare values, so rewriting the same placement every frame is not a change
// (the renderer draws only when something changed).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  // Local placement, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerDegrees() const { return eulerDegreesFromQuat(localRotation_); }
  void setLocalEulerDegrees(Vec3 degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // World placement.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerDegrees() const { return eulerDegreesFromQuat(rotation()); }
  void setEulerDegrees(Vec3 degrees) { setRotation(quatFromEulerDegrees(degrees)); }
  Vec3 lossyScale() const;
  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  // Turns the object so that its forward points at `target`, its up as close to `up` as possible.
  void lookAt(Vec3 target, Vec3 up = kUp);
  // Rotates the object about the line through `point` along `axis`, moving and turning it.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // Hierarchy. Reparenting keeps the world placement when `keepWorld` is set.
  GameObject* parent() const { return parent_.get(); }
  void setParent(GameObject* parent, bool keepWorld = true);
  const std::vector<ObjectRef>& children() const { return children_; }

  // Bumped on every real change of this transform; physics uses it to tell a placement
  // made by game code (a teleport) from its own.
  uint64_t version() const { return version_; }
  // Sets the world placement without counting it as a teleport (for the physics engine).
  void setWorldFromPhysics(Vec3 position, Quat rotation);

 private:
  friend class GameObject;
  friend class Scene;
  void changed();
  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  uint64_t version_ = 0;
};

}  // namespace tg
