#pragma once
// The Bullet side of a PhysicsWorld. Only files under platform/physics include this header;
// no Bullet type leaves the physics folder.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/physics/internal/solver_rows.h"
#include "platform/physics/physics_settings.h"

namespace tg {
class Collider;
class GameObject;
class RigidBody;
}  // namespace tg

namespace tg::physics_detail {

enum class BodyKind : uint8_t { Static, Dynamic, Kinematic };

// Collision groups: statics never meet statics; everything else meets everything.
inline constexpr int kGroupDynamic = 1;
inline constexpr int kGroupStatic = 2;
inline constexpr int kGroupKinematic = 4;
inline constexpr int kGroupAll = kGroupDynamic | kGroupStatic | kGroupKinematic;

// What an object's physics components ask for; a change of any of it rebuilds the body.
struct ShapeKey {
  bool present = false;  // the object takes part at all
  BodyKind kind = BodyKind::Static;
  const Collider* collider = nullptr;
  bool touches = false;  // collider enabled
  bool sphere = false;
  Vec3 size{0, 0, 0};    // box size, or radius in x
  Vec3 center{0, 0, 0};
  Vec3 scale{1, 1, 1};
  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// One object in the world.
struct Entry {
  uint32_t serial = 0;  // stable while the object is in the scene; names contact pairs
  ObjectRef object;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rb;
  Vec3 offset{0, 0, 0};  // collider centre in world-scaled local units
  uint64_t seenVersion = 0;
  // Carried by the hand (hand.cpp): moved sideways each sub-step towards the target (the
  // object's position) at holdSpeed units per second.
  bool held = false;
  Vec3 holdTarget{0, 0, 0};
  float holdSpeed = 0;
  bool holdMoving = false;  // not at its target yet
  float holdBlockedSeconds = 0;  // game time it has pushed at its limit without moving
  btQuaternion holdRotation = btQuaternion::getIdentity();  // as it was picked up
  // A kinematic body that had not been moved when the last step began: that step gave it
  // the speed of standing still, and a further step gives it the same again.
  bool kinematicStood = false;
  bool inWorld() const { return rb != nullptr; }
  bool dynamic() const { return key.kind == BodyKind::Dynamic; }
};

class BulletScene {
 public:
  explicit BulletScene(const PhysicsSettings& settings);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  void configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const { return settings_; }

  // Re-reads the object's collider and body; adds, rebuilds or removes it.
  void refresh(GameObject& object);
  // The object leaves the scene: remove it, waking what rested on it.
  void forget(const GameObject& object);
  Entry* find(ObjectId id);
  const Entry* find(ObjectId id) const;
  Entry* findBySerial(uint32_t serial);
  const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }

  // Placements changed by game code since the last tick become teleports.
  void takeOverPlacements();
  // Something is awake or changed, so the next tick has work. A kinematic body counts only
  // while it moves or has just moved, or touches a dynamic body (which it would wake).
  bool hasWork() const;
  // A body moves faster than the sub-step speed, or bodies were just added.
  bool moving() const;
  void step(double seconds);
  // Moved bodies write their placement back to their objects.
  void writeBackPlacements();
  // Touching pairs as (low serial << 32 | high serial), sorted, no duplicates.
  std::vector<uint64_t> touchingPairs(float withinUnits) const;
  // Structural change (add, remove, disable) since the last call.
  bool takeStructureChanged();

  void wakePartners(const Entry& e);
  // The friction of its contact points combined again (its hold began or ended).
  void refreshFrictionOf(const Entry& e);
  void applyMotionProperties(Entry& e);

  // The hand (hand.cpp): a held body follows its target sideways. `arriveInSeconds` is the
  // game time in which the hand should reach a new target (one frame after it is set).
  void holdChanged(const GameObject& object);
  void setHoldTarget(const GameObject& object, Vec3 target, double arriveInSeconds);
  Vec3 holdTarget(const GameObject& object) const;

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  uint64_t worldSteps() const { return worldSteps_; }
  // Moves whenever a body's speed may have changed: a step, a body added, rebuilt or
  // removed, its motion properties applied, or a speed or push set from game code.
  uint64_t motionStamp() const { return motionStamp_; }
  void noteMotion() { ++motionStamp_; }

  static uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
  }

 private:
  ShapeKey desiredKey(GameObject& o) const;
  void rebuild(Entry& e, GameObject& o, const ShapeKey& key);
  void removeFromWorld(Entry& e);
  btTransform bodyPlacement(const GameObject& o, Vec3 offset) const;
  void rescaleWarmStart(btScalar ratio);
  void applyHold(Entry& e);
  // Moves every held body one sub-step of `dt` towards its target.
  void advanceHands(btScalar dt);
  void carry(Entry& e, btScalar dt);
  btVector3 handVelocity(btVector3 v, btVector3 want, Vec3 to, btScalar left, btScalar dt) const;
  bool handsMoving() const;
  bool kinematicAtRest(const Entry& e) const;
  bool kinematicTouchesDynamic() const;
  void applyCalmDamping(btScalar dt);

  PhysicsSettings settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<ContactSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in order of arrival
  std::unordered_map<uint64_t, Entry*> byObject_;
  std::unordered_map<uint32_t, Entry*> bySerial_;
  uint32_t nextSerial_ = 1;
  bool structureChanged_ = false;
  bool addedBodies_ = false;
  bool fineSteps_ = false;
  btScalar lastStepSeconds_ = 0;
  uint64_t worldSteps_ = 0;
  uint64_t motionStamp_ = 1;
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace tg::physics_detail
