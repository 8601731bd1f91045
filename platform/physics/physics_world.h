#pragma once
// The physics world of one scene (a SceneSystem, made on first use by any collider or body).
// Each fixed tick: placements made by game code are taken over (teleports), the world is
// stepped, bodies write their placement back, and contact begins and ends go to the
// behaviours of both objects, once per pair of colliders. Every begin is matched by exactly
// one end, also when an object is destroyed, deactivated or its collider disabled.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_system.h"
#include "platform/physics/physics_settings.h"

namespace tg {

class Collider;
class GameObject;
class RigidBody;
class Scene;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

struct PhysicsStats {
  uint64_t ticks = 0;         // fixed ticks handed to the world
  uint64_t worldSteps = 0;    // Bullet steps taken (ticks x sub-steps, less idle ticks)
  uint64_t idleTicks = 0;     // ticks in which everything slept (or, kinematic, stood still) and nothing changed
  int bodies = 0;             // dynamic and kinematic bodies in the world
  int awakeBodies = 0;
  int openContacts = 0;
};

namespace physics_detail {
class BulletScene;
class ContactLedger;
}  // namespace physics_detail

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // Replaces the tuning; existing bodies take the new values.
  void configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const;

  void fixedStep(double seconds) override;
  // Destruction asked: the object's body leaves the world at once; its open contacts end
  // (reported) when it is destroyed at the end of the frame, or at an earlier tick.
  void objectLeaving(GameObject& object) override;
  void objectDestroyed(GameObject& object) override;

  // Every enabled collider of an active object that overlaps the sphere (touching counts).
  std::vector<Collider*> overlapSphere(Vec3 centre, float radius) const;
  std::vector<GameObject*> overlapSphereObjects(Vec3 centre, float radius) const;
  // The first enabled collider along the ray, within maxDistance.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1000) const;
  // From the main camera through a screen point (pixels, origin bottom left), up to the
  // camera's far clip. Nothing when the scene has no camera.
  std::optional<RaycastHit> raycastFromScreen(Vec2 screenPoint) const;

  PhysicsStats stats() const;
  // Moves whenever any body's speed may have changed (a step, a body added, changed or
  // removed, a speed or push set); what is worked out from speeds holds while it stands.
  uint64_t motionStamp() const;
  // Open contacts of one object (pairs it is part of).
  int openContactsOf(const GameObject& object) const;

  // The hand's new target for a held body (RigidBody::setHoldTarget).
  void setHoldTarget(GameObject& object, Vec3 target);

  // Plumbing for colliders and bodies: re-read the object's physics components.
  void refresh(GameObject& object);
  void forget(GameObject& object);
  physics_detail::BulletScene& bullet() { return *bullet_; }
  const physics_detail::BulletScene& bullet() const { return *bullet_; }

 private:
  Scene& scene_;
  std::unique_ptr<physics_detail::BulletScene> bullet_;
  std::unique_ptr<physics_detail::ContactLedger> ledger_;
  uint64_t placementsSeen_ = 0;  // the scene's placements stamp at the last take-over
  uint64_t ticks_ = 0;
  uint64_t idleTicks_ = 0;
  std::vector<std::pair<ObjectId, uint32_t>> leaving_;  // objects out of the world, by serial
};

}  // namespace tg
