#pragma once
// Colliders give an object a shape in the physics world. An object with a collider and no
// RigidBody is static (the ground, walls, tiles): it never moves by physics, but it follows
// its transform when game code moves it. One collider per object takes part.
// A disabled collider touches nothing: the body under it still moves, and every contact it
// had ends (with an end report after the next physics step).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

struct ColliderSettings {
  Vec3 center{0, 0, 0};   // in the object's local units
  float friction = -1;    // negative: the world's default
  float restitution = -1; // negative: the world's default
  bool enabled = true;
};

class Collider : public Component {
 public:
  Collider() = default;
  explicit Collider(const ColliderSettings& s) : settings_(s) {}

  Vec3 center() const { return settings_.center; }
  void setCenter(Vec3 c);
  bool enabled() const { return settings_.enabled; }
  void setEnabled(bool enabled);
  float friction() const { return settings_.friction; }
  void setFriction(float f);
  float restitution() const { return settings_.restitution; }
  void setRestitution(float r);

  void onEnterScene() override;
  void onEffectiveActiveChanged(bool) override;
  void onLeaveScene() override;

 protected:
  // The shape changed: the world rebuilds it.
  void shapeChanged();

 private:
  ColliderSettings settings_;
};

}  // namespace tg
