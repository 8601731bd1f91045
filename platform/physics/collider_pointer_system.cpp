/*
 * Follows one press at a time, from the touch that began it to its end, and sends its events to
 * the behaviours of the object first hit. While a press lasts, other touches are not looked at.
 */
#include "platform/physics/collider_pointer_system.h"

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace tg {

namespace {

template <class F>
void toBehaviours(const ObjectRef& ref, F&& fn) {
  GameObject* o = ref.get();
  // An object that is gone or inactive gets no event.
  if (!o || !o->activeInHierarchy()) return;
  for (Behaviour* b : o->getAll<Behaviour>()) fn(*b);
}

}  // namespace

void ColliderPointerSystem::pointerEvents(const Input& input) {
  const uint64_t frame = scene_.time().frame;
  if (pressing_) {
    const Touch* mine = input.touchById(touchId_);
    // A Began touch under our id after the press frame is a new finger reusing the id: ours
    // has ended.
    const bool ended = !mine || mine->phase == TouchPhase::Ended || (mine->phase == TouchPhase::Began && frame != pressFrame_);
    const ObjectRef target = pressed_;
    if (ended) {
      // Cleared before the callbacks, so pressedObject() is already null inside onRelease;
      // `target` keeps the object for them. Control then goes on below, where a new touch can
      // start a press in the same frame.
      pressing_ = false;
      pressed_ = ObjectRef();
      toBehaviours(target, [](Behaviour& b) { b.onRelease(); });
    } else {
      toBehaviours(target, [](Behaviour& b) { b.onDrag(); });
      return;
    }
  }
  const Touch* t = input.primaryTouch();
  if (!t || t->phase != TouchPhase::Began) return;
  if (scene_.pointerRouting().pressOnUserInterface) return;
  PhysicsWorld* world = scene_.findSystem<PhysicsWorld>();
  if (!world) return;
  const std::optional<RaycastHit> hit = world->raycastFromScreen(t->position);
  if (!hit || !hit->object) return;
  pressing_ = true;
  pressed_ = ObjectRef(hit->object);
  touchId_ = t->id;
  pressFrame_ = frame;
  toBehaviours(pressed_, [](Behaviour& b) { b.onPress(); });
}

void ColliderPointerSystem::objectDestroyed(GameObject& object) {
  // The press is dropped without onRelease. Its finger cannot start another one by moving on, as
  // only a Began touch does.
  if (pressing_ && pressed_.id() == object.id()) {
    pressing_ = false;
    pressed_ = ObjectRef();
  }
}

}  // namespace tg
