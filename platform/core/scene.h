#pragma once
// A scene owns its objects and templates, its behaviours' handlers, sequences, timers and
// platform systems. It is built by code: objects are created while building, and
// finishBuild() then runs the creation handlers in build order, so every object exists with
// its fields set before the first onCreated runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/input.h"
#include "platform/core/scene_system.h"
#include "platform/core/sequence.h"
#include "platform/core/timers.h"

namespace tg {

struct SceneSettings {
  std::string name = "scene";
  int screenWidthPixels = 1080;   // the drawable size the scene sees
  int screenHeightPixels = 1920;
};

class Scene {
 public:
  explicit Scene(SceneSettings settings = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return settings_.name; }

  // --- objects ---
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // A template (and, under a template parent, part of it). Templates run no handlers.
  GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
  void finishBuild();
  bool building() const { return building_; }

  // A deep copy of `original` (children, components and their field values) placed at a
  // world position and rotation. The copy is in the scene at once.
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

  // Destroys `object` with its children at the end of the frame. From this call on it is no
  // longer found by tag or by child lookup, runs no handlers, its sequences and timers have
  // ended and its bodies take no part in physics. Null and repeated calls are harmless.
  void destroy(GameObject* object);
  void destroy(ObjectRef ref) { destroy(ref.get()); }

  std::vector<GameObject*> findAllByTag(std::string_view tag) const;
  GameObject* findByTag(std::string_view tag) const;
  GameObject* findByName(std::string_view name) const;
  // Live scene objects in creation order (no templates, none being destroyed).
  std::vector<GameObject*> objects() const;
  // The first of them for which `test` is true (null for none), without making a list.
  template <class F>
  GameObject* firstObject(F&& test) const;
  size_t objectCount() const { return objects_.size(); }
  // Moves whenever what a lookup of objects can find changes: an object made, destroyed or
  // gone, a name or tag set, an activity changed, a component added. A lookup asked every
  // frame keeps its answer while this stands. No two scenes of a process share a value, so
  // an answer copied along with its keeper into another scene is found again.
  uint64_t objectsStamp() const { return objectsStamp_; }
  // Moves whenever any object's placement changes (Transform::version of one of them moved),
  // so a system that follows placements can skip its pass while it stands.
  uint64_t placementsStamp() const { return placementsStamp_; }
  void placementChanged() { ++placementsStamp_; }
  // Camera::main's answer, kept against objectsStamp() (it is asked several times a frame).
  struct KeptLookup {
    uint64_t stamp = 0;
    Component* found = nullptr;
  };
  KeptLookup& mainCameraLookup() const { return mainCamera_; }

  // --- frame state ---
  const GameTime& time() const { return time_; }
  GameTime& mutableTime() { return time_; }
  void setTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  const Input& input() const { return *input_; }
  void setInput(const Input* input) { input_ = input ? input : &ownInput_; }
  Vec2 screenSize() const { return {float(settings_.screenWidthPixels), float(settings_.screenHeightPixels)}; }
  void setScreenSize(int widthPixels, int heightPixels);

  SequenceScheduler& sequences() { return sequences_; }
  TimerQueue& timers() { return timers_; }
  PointerRouting& pointerRouting() { return pointerRouting_; }

  // A platform system of this scene, made on first use.
  template <class T>
  T& system() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    addSystemInOrder(s.get());
    systems_.emplace(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

  // Something drawn in the 3-D picture changed (a placement, a renderer, the camera, a
  // light): the renderer draws a new frame only when this stamp moved, and then redraws
  // what its comparison of the two frames finds changed.
  void markChanged() { ++changeStamp_; }
  uint64_t changeStamp() const { return changeStamp_; }
  // A user-interface element changed (its look, its layout, its pressed or hover look): it
  // moves the change stamp too, and the frame redraws the rectangles the element and its
  // children covered before and cover now, keeping the 3-D picture it has.
  void markInterfaceChanged(const GameObject& element);
  // Something of the whole interface changed (the screen's size, every element new).
  void markInterfaceChanged();
  uint64_t interfaceStamp() const { return interfaceStamp_; }
  // An object's placement, activity or existence changed: marks what its components show
  // (ScreenPart), and nothing for an object that shows nothing or is inactive; a change of
  // the activity itself passes `evenInactive`.
  void markObjectChanged(const GameObject& object, bool evenInactive = false);
  // The elements marked since the last call, for the renderer; `all` when the whole
  // interface changed or more elements changed than are worth listing.
  struct TouchedElements {
    bool all = false;
    std::vector<ObjectId> elements;
  };
  TouchedElements takeTouchedElements();

  // A request to switch scenes at the end of this frame; the program acts on it.
  void requestLoad(std::string sceneName) { requestedLoad_ = std::move(sceneName); }
  const std::string& requestedLoad() const { return requestedLoad_; }

  // The scene whose frame runs on this thread now (FrameLoop marks the game scene's frame and
  // the overlay's), or null outside frames. Static services use it to tie what a scene asked
  // for to that scene.
  static Scene* running();
  class RunningScope {
   public:
    explicit RunningScope(Scene* scene);
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

   private:
    Scene* previous_;
  };
  // Runs `fn` when the scene ends (its destruction, before its objects go), in the order given.
  void whenEnded(std::function<void()> fn) { endActions_.push_back(std::move(fn)); }

  // --- frame phases, in the order FrameLoop calls them ---
  void runFirstFrames();
  void runPhysicsStepHandlers();
  void runFixedStepSystems(double seconds);
  void runPointerSystems();
  void runFrameHandlers();
  void runSequences() { sequences_.resumeDue(); }
  void runTimers() { timers_.fireDue(); }
  void runLateFrameHandlers();
  void destroyPending();

  // Runs `fn` on every behaviour of active scene objects that has had its first frame.
  template <class F>
  void forEachStartedBehaviour(F&& fn);

 private:
  friend class GameObject;
  GameObject& make(std::string name, GameObject* parent, bool isTemplate);
  GameObject& copyTree(const GameObject& original, GameObject* parent, bool asTemplate, CopyMap& map);
  void enterScene(GameObject& o);  // arms handlers; runs creation handlers unless building
  void refreshActive(GameObject& o, bool parentActive);
  void addSystemInOrder(SceneSystem* s);
  void behaviourAdded(GameObject& o, Behaviour& b);
  void runCreation(GameObject& o);
  void syncActivation(GameObject& o, Behaviour& b);
  void markDestroying(GameObject& o, std::vector<ObjectRef>& marked);
  void objectsChanged();

  SceneSettings settings_;
  GameTime time_;
  Input ownInput_;
  const Input* input_ = &ownInput_;
  SequenceScheduler sequences_{time_};
  TimerQueue timers_{time_};
  PointerRouting pointerRouting_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;   // creation order: fixed steps run in it
  std::vector<SceneSystem*> pointerOrder_;  // ascending pointerOrder()

  std::vector<ObjectId> objects_;    // scene objects and templates, in creation order
  struct BehaviourEntry {
    ObjectId object;
    Behaviour* behaviour;
    uint8_t handlers;  // Behaviour::repeatingHandlers(), asked once
  };
  void addBehaviour(ObjectId object, Behaviour* b);
  // Runs `fn` on every started behaviour of an active object whose type has `handler` (every
  // one for 0).
  template <class F>
  void forEachStartedHandler(uint8_t handler, F&& fn);
  std::vector<BehaviourEntry> behaviours_;  // in creation order
  std::vector<BehaviourEntry> awaitingFirstFrame_;
  // Something may start at the next first-frames pass: a behaviour waits that was not
  // looked at, or an object became active. Without it the waiting (inactive) ones are not
  // looked at again.
  bool firstFramesDue_ = true;
  std::vector<ObjectId> pendingDestroy_;
  uint64_t nextCreationOrder_ = 1;
  uint64_t changeStamp_ = 1;
  uint64_t objectsStamp_ = 0;  // set by the constructor
  uint64_t placementsStamp_ = 1;
  mutable KeptLookup mainCamera_;
  uint64_t interfaceStamp_ = 0;
  TouchedElements touched_{true, {}};
  bool building_ = true;
  std::string requestedLoad_;
  std::vector<std::function<void()>> endActions_;
};

template <class F>
GameObject* Scene::firstObject(F&& test) const {
  for (ObjectId id : objects_) {
    GameObject* o = ObjectTable::instance().get(id);
    if (o && !o->isTemplate() && !o->isBeingDestroyed() && test(*o)) return o;
  }
  return nullptr;
}

template <class F>
void Scene::forEachStartedBehaviour(F&& fn) {
  forEachStartedHandler(0, std::forward<F>(fn));
}

template <class F>
void Scene::forEachStartedHandler(uint8_t handler, F&& fn) {
  // New behaviours made during the loop wait for their first frame; destroyed ones are
  // skipped until they leave at the end of the frame.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    const BehaviourEntry e = behaviours_[i];
    if (handler && !(e.handlers & handler)) continue;
    GameObject* o = ObjectTable::instance().get(e.object);
    if (!o || o->isBeingDestroyed() || !o->activeInHierarchy() || !e.behaviour->started_) continue;
    fn(*e.behaviour);
  }
}

}  // namespace tg
