/*
 * Keeps an object's name, tag, active flag and components, and tells the scene when they change.
 * Templates and objects not yet in the scene only store the change; activity refreshes and
 * component hooks wait for scene membership.
 */
#include "platform/core/game_object.h"

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace tg {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  scene_->objectsChanged();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  scene_->objectsChanged();
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  if (!inScene_ || isTemplate_) return;
  const GameObject* p = transform_.parent();
  // The second argument says whether everything above is active; a root has nothing above, so it
  // counts as true.
  scene_->refreshActive(*this, !p || p->effectiveActive_);
}

void GameObject::parentChanged() {
  if (!inScene_ || isTemplate_) return;
  const GameObject* p = transform_.parent();
  scene_->refreshActive(*this, !p || p->effectiveActive_);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->objectsChanged();
  if (!inScene_ || isTemplate_) return;
  // The owner is already set, since hooks may reach the object; onEnterScene comes before the
  // behaviour is announced.
  ref.onEnterScene();
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) scene_->behaviourAdded(*this, *b);
  if (ref.screenPart() != ScreenPart::None) scene_->markObjectChanged(*this);
}

GameObject* GameObject::findChild(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const ObjectRef& c : transform_.children()) {
    GameObject* child = c.get();
    if (!child || child->destroying_ || child->name_ != head) continue;
    if (slash == std::string_view::npos) return child;
    // A failed descent moves on to the next sibling, so "a/b" is found under a second "a".
    if (GameObject* deeper = child->findChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

}  // namespace tg
