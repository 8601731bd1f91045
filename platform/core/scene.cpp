#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <functional>
#include <unordered_set>
#include <utility>

namespace tg {

namespace {
ObjectTable& table() { return ObjectTable::instance(); }
}  // namespace

namespace {
// Process-wide, so that the stamps of two scenes never meet (Scene::objectsStamp).
std::atomic<uint64_t> lastObjectsStamp{0};
}  // namespace

Scene::Scene(SceneSettings settings) : settings_(std::move(settings)) { objectsChanged(); }

void Scene::objectsChanged() { objectsStamp_ = lastObjectsStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

namespace {
thread_local Scene* runningScene = nullptr;
}  // namespace

Scene* Scene::running() { return runningScene; }
Scene::RunningScope::RunningScope(Scene* scene) : previous_(runningScene) { runningScene = scene; }
Scene::RunningScope::~RunningScope() { runningScene = previous_; }

Scene::~Scene() {
  for (auto& action : std::exchange(endActions_, {})) action();
  // Sequence frames may hold handles and strings; end them before the objects go.
  for (ObjectId id : objects_) sequences_.stopAllOf(id);
  // Children before parents, so no object outlives what it hangs from.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    GameObject* o = table().get(*it);
    if (!o) continue;
    if (o->inScene_)
      for (auto& c : o->components_) c->onLeaveScene();
  }
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if (table().get(*it)) table().remove(*it);
  objects_.clear();
  systems_.clear();
}

void Scene::setScreenSize(int widthPixels, int heightPixels) {
  if (widthPixels == settings_.screenWidthPixels && heightPixels == settings_.screenHeightPixels) return;
  settings_.screenWidthPixels = widthPixels;
  settings_.screenHeightPixels = heightPixels;
  markChanged();
  markInterfaceChanged();
}

namespace {
// Beyond this many elements a frame redraws the whole interface rather than list them.
constexpr size_t kMostTouchedElements = 256;
}  // namespace

void Scene::markInterfaceChanged(const GameObject& element) {
  ++changeStamp_;
  ++interfaceStamp_;
  if (touched_.all) return;
  const ObjectId id = element.id();
  if (std::find(touched_.elements.begin(), touched_.elements.end(), id) != touched_.elements.end()) return;
  if (touched_.elements.size() >= kMostTouchedElements) {
    touched_.all = true;
    touched_.elements.clear();
    return;
  }
  touched_.elements.push_back(id);
}

void Scene::markInterfaceChanged() {
  ++changeStamp_;
  ++interfaceStamp_;
  touched_.all = true;
  touched_.elements.clear();
}

Scene::TouchedElements Scene::takeTouchedElements() { return std::exchange(touched_, TouchedElements{}); }

void Scene::markObjectChanged(const GameObject& o, bool evenInactive) {
  if (o.isTemplate_ || (!evenInactive && !o.effectiveActive_)) return;
  bool world = false, interface = false;
  for (const auto& c : o.components_) {
    const ScreenPart part = c->screenPart();
    world |= part == ScreenPart::World;
    interface |= part == ScreenPart::Interface;
  }
  if (world) markChanged();
  if (interface) markInterfaceChanged(o);
}

GameObject& Scene::make(std::string name, GameObject* parent, bool isTemplate) {
  assert((!parent || &parent->scene() == this) && "parent from another scene");
  if (parent && parent->isTemplate()) isTemplate = true;  // part of a template stays a template
  auto owned = std::make_unique<GameObject>(*this, std::move(name), isTemplate);
  GameObject& o = *owned;
  o.id_ = table().add(std::move(owned));
  o.creationOrder_ = nextCreationOrder_++;
  objectsChanged();
  objects_.push_back(o.id_);
  if (parent) {
    o.transform_.parent_ = ObjectRef(parent);
    parent->transform_.children_.push_back(ObjectRef(&o));
    // Made under an object already being destroyed: it goes with it and never starts.
    o.destroying_ = parent->destroying_;
  }
  return o;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
  GameObject& o = make(std::move(name), parent, false);
  if (!building_ && !o.isTemplate()) enterScene(o);
  return o;
}

GameObject& Scene::createTemplate(std::string name, GameObject* parent) {
  return make(std::move(name), parent, true);
}

void Scene::finishBuild() {
  assert(building_ && "finishBuild called twice");
  building_ = false;
  objectsChanged();
  // Arm every object first, then run handlers in build order, so that every object of the
  // scene exists with its fields set before the first onCreated.
  std::vector<GameObject*> armed;
  for (ObjectId id : std::vector<ObjectId>(objects_)) {
    GameObject* o = table().get(id);
    if (!o || o->isTemplate() || o->inScene_) continue;
    o->inScene_ = true;
    const GameObject* p = o->transform_.parent();
    o->effectiveActive_ = o->activeSelf_ && (!p || p->effectiveActive_);
    for (auto& c : o->components_) {
      c->onEnterScene();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) addBehaviour(o->id_, b);
    }
    armed.push_back(o);
  }
  for (GameObject* o : armed)
    if (table().get(o->id_) && o->effectiveActive_) runCreation(*o);
  markChanged();
  markInterfaceChanged();
}

void Scene::enterScene(GameObject& o) {
  o.inScene_ = true;
  objectsChanged();
  const GameObject* p = o.transform_.parent();
  o.effectiveActive_ = o.activeSelf_ && (!p || p->effectiveActive_);
  std::vector<Behaviour*> added;
  for (auto& c : o.components_) {
    c->onEnterScene();
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) addBehaviour(o.id_, b);
  }
  if (o.effectiveActive_) runCreation(o);
  markObjectChanged(o);
}

void Scene::runCreation(GameObject& o) {
  // Each behaviour is created, then activated, in the order it was added.
  const size_t n = o.components_.size();
  for (size_t i = 0; i < n && i < o.components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) syncActivation(o, *b);
}

void Scene::syncActivation(GameObject& o, Behaviour& b) {
  // While its onCreated runs, a behaviour hears nothing of its object hiding or showing:
  // what counts is the state once onCreated is over.
  if (b.creating_ || o.destroying_ || !o.inScene_ || o.isTemplate_) return;
  if (!b.created_) {
    if (!o.effectiveActive_) return;  // created when first active
    b.created_ = true;
    b.creating_ = true;
    b.onCreated();
    b.creating_ = false;
    if (o.destroying_) return;
  }
  // Only real changes are reported, so activation and deactivation strictly alternate. The
  // flag is set first: a handler that flips the object again gets the next event in turn.
  const bool active = o.effectiveActive_;
  if (active == b.shownActive_) return;
  b.shownActive_ = active;
  if (active) {
    b.onActivated();
  } else {
    b.onDeactivated();
  }
}

void Scene::addBehaviour(ObjectId object, Behaviour* b) {
  const BehaviourEntry e{object, b, b->repeatingHandlers()};
  behaviours_.push_back(e);
  awaitingFirstFrame_.push_back(e);
  firstFramesDue_ = true;
}

void Scene::behaviourAdded(GameObject& o, Behaviour& b) {
  addBehaviour(o.id_, &b);
  syncActivation(o, b);
}

void Scene::refreshActive(GameObject& o, bool parentActive) {
  const bool now = o.inScene_ && !o.isTemplate_ && o.activeSelf_ && parentActive;
  if (now != o.effectiveActive_) {
    o.effectiveActive_ = now;
    objectsChanged();
    if (now) firstFramesDue_ = true;
    for (auto& c : o.components_)
      if (!dynamic_cast<Behaviour*>(c.get())) c->onEffectiveActiveChanged(now);
    runCreation(o);
    markObjectChanged(o, true);  // shown or hidden
  }
  // A handler above may have flipped the object again; its children follow where it is now.
  const bool childrenParentActive = o.effectiveActive_;
  for (const ObjectRef& c : std::vector<ObjectRef>(o.transform_.children_))
    if (GameObject* child = c.get()) refreshActive(*child, childrenParentActive);
}

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent, bool asTemplate, CopyMap& map) {
  GameObject& c = make(original.name_, parent, asTemplate);
  c.tag_ = original.tag_;
  c.activeSelf_ = original.activeSelf_;
  c.transform_.localPosition_ = original.transform_.localPosition_;
  c.transform_.localRotation_ = original.transform_.localRotation_;
  c.transform_.localScale_ = original.transform_.localScale_;
  map.add(original.id_, c.id_);
  for (const auto& comp : original.components_) {
    std::unique_ptr<Component> copy = comp->clone();
    copy->owner_ = &c;
    if (auto* b = dynamic_cast<Behaviour*>(copy.get()))
      b->created_ = b->started_ = b->creating_ = b->shownActive_ = false;
    c.components_.push_back(std::move(copy));
  }
  for (const ObjectRef& child : original.transform_.children_)
    if (const GameObject* ch = child.get(); ch && !ch->destroying_) copyTree(*ch, &c, asTemplate, map);
  return c;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
  return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  CopyMap map;
  const size_t first = objects_.size();
  GameObject& root = copyTree(original, parent, false, map);
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  std::vector<ObjectId> made(objects_.begin() + static_cast<std::ptrdiff_t>(first), objects_.end());
  for (ObjectId id : made)
    for (auto& comp : table().get(id)->components_) comp->remapReferences(map);
  if (!building_ && !root.isTemplate())
    for (ObjectId id : made)
      if (GameObject* o = table().get(id)) enterScene(*o);
  return root;
}

void Scene::markDestroying(GameObject& o, std::vector<ObjectRef>& marked) {
  if (!o.destroying_) marked.push_back(ObjectRef(&o));
  o.destroying_ = true;
  for (const ObjectRef& c : o.transform_.children_)
    if (GameObject* child = c.get()) markDestroying(*child, marked);
}

void Scene::destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  assert(&object->scene() == this && "destroying an object of another scene");
  objectsChanged();
  std::vector<ObjectRef> marked;
  markDestroying(*object, marked);
  pendingDestroy_.push_back(object->id_);
  // From here on nothing of it runs: its sequences and timers end now (a running one ends at
  // its next wait), and its bodies leave the physics world before any further tick or query.
  for (const ObjectRef& r : marked) {
    sequences_.stopAllOf(r.id());
    timers_.cancelAllOf(r.id());
  }
  for (const ObjectRef& r : marked)
    if (GameObject* o = r.get()) {
      for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->objectLeaving(*o);
      markObjectChanged(*o);  // it is no longer drawn from this call on
    }
}

std::vector<GameObject*> Scene::findAllByTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (ObjectId id : objects_) {
    GameObject* o = table().get(id);
    if (o && !o->isTemplate_ && !o->destroying_ && o->tag_ == tag) out.push_back(o);
  }
  return out;
}

GameObject* Scene::findByTag(std::string_view tag) const {
  for (ObjectId id : objects_) {
    GameObject* o = table().get(id);
    if (o && !o->isTemplate_ && !o->destroying_ && o->tag_ == tag) return o;
  }
  return nullptr;
}

GameObject* Scene::findByName(std::string_view name) const {
  for (ObjectId id : objects_) {
    GameObject* o = table().get(id);
    if (o && !o->isTemplate_ && !o->destroying_ && o->name_ == name) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (ObjectId id : objects_) {
    GameObject* o = table().get(id);
    if (o && !o->isTemplate_ && !o->destroying_) out.push_back(o);
  }
  return out;
}

void Scene::runFirstFrames() {
  // Only behaviours of inactive objects wait, and none of those became active.
  if (!firstFramesDue_) return;
  firstFramesDue_ = false;
  std::vector<BehaviourEntry> due;
  due.swap(awaitingFirstFrame_);
  std::vector<BehaviourEntry> later;
  for (const BehaviourEntry& e : due) {
    GameObject* o = table().get(e.object);
    if (!o || o->destroying_) continue;
    if (!o->effectiveActive_) {
      later.push_back(e);  // starts when it is first active
      continue;
    }
    e.behaviour->started_ = true;
    e.behaviour->onFirstFrame();
  }
  // Behaviours made during this phase start next frame, after the inactive ones kept here.
  later.insert(later.end(), awaitingFirstFrame_.begin(), awaitingFirstFrame_.end());
  awaitingFirstFrame_.swap(later);
}

void Scene::runPhysicsStepHandlers() {
  forEachStartedHandler(Behaviour::kPhysicsStepHandler, [](Behaviour& b) { b.onPhysicsStep(); });
}

void Scene::runFixedStepSystems(double seconds) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->fixedStep(seconds);
}

void Scene::addSystemInOrder(SceneSystem* s) {
  systemOrder_.push_back(s);
  // Pointer order is fixed per system: keep the list sorted as systems arrive rather than
  // sorting it every frame. Equal orders keep their arrival order.
  auto at = std::upper_bound(pointerOrder_.begin(), pointerOrder_.end(), s, [](SceneSystem* a, SceneSystem* b) {
    return a->pointerOrder() < b->pointerOrder();
  });
  pointerOrder_.insert(at, s);
}

void Scene::runPointerSystems() {
  for (size_t i = 0; i < pointerOrder_.size(); ++i) pointerOrder_[i]->pointerEvents(*input_);
}

void Scene::runFrameHandlers() {
  forEachStartedHandler(Behaviour::kFrameHandler, [](Behaviour& b) { b.onFrame(); });
}

void Scene::runLateFrameHandlers() {
  forEachStartedHandler(Behaviour::kLateFrameHandler, [](Behaviour& b) { b.onLateFrame(); });
}

void Scene::destroyPending() {
  // Contact-end reports may destroy further objects; those go in the same frame.
  while (!pendingDestroy_.empty()) {
    objectsChanged();
    std::vector<ObjectId> roots;
    roots.swap(pendingDestroy_);
    std::vector<GameObject*> dying;  // parents before children
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
      dying.push_back(&o);
      for (const ObjectRef& c : o.transform_.children_)
        if (GameObject* child = c.get()) collect(*child);
    };
    for (ObjectId id : roots)
      if (GameObject* o = table().get(id)) collect(*o);
    std::unordered_set<uint32_t> doomed;
    for (GameObject* o : dying) {
      if (!doomed.insert(o->id_.index).second) continue;
      for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->objectDestroyed(*o);
      if (o->inScene_)
        for (auto& c : o->components_) c->onLeaveScene();
      sequences_.stopAllOf(o->id_);
      timers_.cancelAllOf(o->id_);
    }
    auto gone = [&](ObjectId id) { return doomed.count(id.index) != 0 && table().get(id) && table().get(id)->destroying_; };
    std::erase_if(behaviours_, [&](const BehaviourEntry& e) { return gone(e.object); });
    std::erase_if(awaitingFirstFrame_, [&](const BehaviourEntry& e) { return gone(e.object); });
    std::vector<ObjectId> toRemove;
    for (GameObject* o : dying)
      if (table().get(o->id_)) toRemove.push_back(o->id_);
    std::erase_if(objects_, [&](ObjectId id) { return gone(id); });
    for (ObjectId id : roots)
      if (GameObject* o = table().get(id))
        if (GameObject* p = o->transform_.parent()) std::erase(p->transform_.children_, ObjectRef(o));
    // `dying` lists parents before children: remove children first.
    for (auto it = toRemove.rbegin(); it != toRemove.rend(); ++it)
      if (table().get(*it)) table().remove(*it);
  }
}

}  // namespace tg
