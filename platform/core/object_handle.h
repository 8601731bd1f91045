#pragma once
// Generation-checked references between objects. A handle never dangles: once the
// object it names has been destroyed (at the end of the frame in which destroy was
// called) every handle to it reads as gone, and a slot reused later by another object
// carries a new generation.
#include <cstdint>
#include <memory>
#include <vector>

namespace tg {

class GameObject;

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
  explicit constexpr operator bool() const { return index != 0; }
};

// The process-wide table of live objects (scene objects and templates of every scene).
// Game-thread only.
class ObjectTable {
 public:
  static ObjectTable& instance();
  ObjectTable();
  ~ObjectTable();
  ObjectId add(std::unique_ptr<GameObject> object);
  GameObject* get(ObjectId id) const;
  // Frees the slot; the object is deleted and every handle to it reads as gone.
  void remove(ObjectId id);
  size_t liveCount() const { return live_; }

 private:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;  // slot 0 stays empty
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// A handle to an object.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(ObjectId id) : id_(id) {}
  ObjectRef(const GameObject* object);  // NOLINT: implicit, as handy as a pointer
  GameObject* get() const { return id_ ? ObjectTable::instance().get(id_) : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool gone() const { return get() == nullptr; }
  ObjectId id() const { return id_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_{};
};

// A handle to a component of a given type on an object: it reads as gone with its object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: implicit, defined in game_object.h
  T* get() const { return object_.get() ? component_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool gone() const { return get() == nullptr; }
  ObjectRef object() const { return object_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_ && a.component_ == b.component_; }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace tg
