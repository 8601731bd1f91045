#pragma once
// Pointer events on colliders. The pointer that acts is the first touch (the left mouse
// button counts as a touch). A press going down over a collider gives that object onPress;
// every later frame while the same press lasts, onDrag; when it ends, wherever the pointer
// then is, onRelease on the same object. A press that landed on a user-interface element
// does not reach colliders.
#include <cstdint>

#include "platform/core/object_handle.h"
#include "platform/core/scene_system.h"

namespace tg {

class Scene;

class ColliderPointerSystem final : public SceneSystem {
 public:
  explicit ColliderPointerSystem(Scene& scene) : scene_(scene) {}
  int pointerOrder() const override { return 10; }
  void pointerEvents(const Input& input) override;
  void objectDestroyed(GameObject& object) override;

  // The object of the press in progress, if any.
  GameObject* pressedObject() const { return pressing_ ? pressed_.get() : nullptr; }

 private:
  Scene& scene_;
  bool pressing_ = false;
  ObjectRef pressed_;
  int64_t touchId_ = 0;
  uint64_t pressFrame_ = 0;
};

}  // namespace tg
