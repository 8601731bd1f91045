#pragma once
// A scene object: name, tag, active flag, transform and components. Objects are made by a
// Scene (built, created at run time or copied from a template) and destroyed at the end of
// the frame in which Scene::destroy was called.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_handle.h"
#include "platform/core/transform.h"

namespace tg {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, bool isTemplate);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The object's own flag, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return effectiveActive_; }
  void setActive(bool active);

  // A template lives outside the scene: not found by tag, runs no handlers, takes no part in
  // physics, is not drawn. Copies of it (Scene::instantiate) are ordinary scene objects.
  bool isTemplate() const { return isTemplate_; }
  // True from the moment destroy was called until the object is gone at the end of the frame.
  bool isBeingDestroyed() const { return destroying_; }
  // The scene the object belongs to (templates too).
  Scene& scene() const { return *scene_; }
  // Null for templates: they are in no running scene.
  Scene* sceneIfAny() const { return isTemplate_ ? nullptr : scene_; }

  // Components. add() on an object already in the scene runs the new behaviour's creation
  // handlers at once, as for an object created then.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "add<T>: T must be a Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // First component of type T on this object or any descendant (inactive ones included).
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (const ObjectRef& c : transform_.children())
      if (const GameObject* child = c.get())
        if (T* t = child->getInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A direct child by name, inactive ones included; "a/b" walks down. Objects being
  // destroyed are not found.
  GameObject* findChild(std::string_view path) const;

 private:
  friend class Scene;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  void parentChanged();

  Scene* scene_;
  ObjectId id_{};
  std::string name_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool effectiveActive_ = false;  // computed once the object is in the scene
  bool isTemplate_;
  bool inScene_ = false;          // built (or created at run time) and handlers armed
  bool destroying_ = false;
  uint64_t creationOrder_ = 0;
};

template <class T>
Ref<T>::Ref(T* component) : object_(component ? &component->gameObject() : nullptr), component_(component) {}

inline Transform& Component::transform() const { return owner_->transform(); }
inline Scene& Component::scene() const { return owner_->scene(); }

}  // namespace tg
