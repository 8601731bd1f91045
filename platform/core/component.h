#pragma once
// A component is a piece of an object: a behaviour, a collider, a renderer, a user-interface
// element. Components are copied with their object (a template copy clones every component
// with its field values) and die with it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/object_handle.h"

namespace tg {

class GameObject;
class Scene;
class Transform;

// Old-to-new object mapping of one copy, so that a copied component can point its handles
// at the copies of the objects it referenced inside the copied hierarchy.
class CopyMap {
 public:
  void add(ObjectId from, ObjectId to) { map_[key(from)] = to; }
  // The copy of `ref` when it was part of the copied hierarchy, else `ref` itself.
  ObjectRef remap(ObjectRef ref) const {
    auto it = map_.find(key(ref.id()));
    return it == map_.end() ? ref : ObjectRef(it->second);
  }

 private:
  static uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
};

// What of a component shows on the screen: drawn in the 3-D picture (renderers, cameras,
// lights), part of the user interface (elements and their layout), or nothing (behaviours,
// colliders, sounds). A change to an object's placement, activity or existence marks only
// what its components show.
enum class ScreenPart : uint8_t { None, World, Interface };

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = default;  // copies field values; the owner is set by the copy
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  virtual std::unique_ptr<Component> clone() const = 0;
  // After a copy: point handles into the copied hierarchy at the copies.
  virtual void remapReferences(const CopyMap&) {}

  // Platform hooks (physics, rendering, user interface). Game code uses the handlers of
  // Behaviour instead.
  virtual void onEnterScene() {}               // the object became part of a scene (not a template)
  virtual void onEffectiveActiveChanged(bool) {}  // after entering, on every change
  virtual void onLeaveScene() {}               // the object is being destroyed
  virtual ScreenPart screenPart() const { return ScreenPart::None; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
};

// Gives a component type its clone() by copy construction.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace tg
