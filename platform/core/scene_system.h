#pragma once
// A platform subsystem that plugs into a scene's frame (physics, user interface, pointer
// events on colliders). Made on first use by Scene::system<T>().
namespace tg {

class GameObject;
class Input;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One fixed physics step, after the behaviours' onPhysicsStep: the world step and its
  // contact reports.
  virtual void fixedStep(double /*seconds*/) {}
  // The pointer phase, systems in ascending pointerOrder (user interface before colliders).
  virtual int pointerOrder() const { return 100; }
  virtual void pointerEvents(const Input&) {}
  // Destruction of an object was asked (Scene::destroy, once for it and each child): take it
  // out of whatever runs at once, so it plays no part in the rest of the frame.
  virtual void objectLeaving(GameObject&) {}
  // An object is about to be destroyed: end what refers to it (contacts, presses).
  virtual void objectDestroyed(GameObject&) {}
};

// Shared between the pointer systems of one scene: whether the current press landed on a
// user-interface element, in which case colliders do not see it.
struct PointerRouting {
  bool pressOnUserInterface = false;
};

}  // namespace tg
