/*
 * Owns every added object in a numbered slot and hands out ids that get() checks against the
 * slot's current generation, reusing the most recently freed slot first.
 */
#include "platform/core/object_handle.h"

#include <cassert>

#include "platform/core/game_object.h"

namespace tg {

ObjectTable& ObjectTable::instance() {
  static ObjectTable table;
  return table;
}

ObjectTable::ObjectTable() { slots_.resize(1); }
ObjectTable::~ObjectTable() = default;

ObjectId ObjectTable::add(std::unique_ptr<GameObject> object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = std::move(object);
  ++live_;
  // The first object in slot 5 gets {5, 1}; after its removal the next gets {5, 2}, so the old id
  // reads as null.
  return {index, slots_[index].generation};
}

GameObject* ObjectTable::get(ObjectId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

void ObjectTable::remove(ObjectId id) {
  assert(get(id) && "removing an object that is not in the table");
  Slot& s = slots_[id.index];
  // Bump the generation before deleting, so that anything the object's destructor
  // reaches already sees it as gone.
  ++s.generation;
  std::unique_ptr<GameObject> dying = std::move(s.object);
  free_.push_back(id.index);
  --live_;
  // Deleted last: the destructor may add objects, which can reuse this slot or reallocate slots_,
  // so `s` must not be used afterwards.
  dying.reset();
}

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->id() : ObjectId{}) {}

}  // namespace tg
