#pragma once
// Game logic lives in behaviours: components whose handlers the frame calls.
// Handlers run only while the object is active in the scene; templates run none.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/required_links.h"
#include "platform/core/sequence.h"
#include "platform/core/timers.h"

namespace tg {

struct GameTime;
class Input;

class Behaviour : public Component {
 public:
  // Once, when the object first becomes active in the scene (at creation when it is active).
  virtual void onCreated() {}
  // Once, at the start of the first frame after creation, before the first onFrame.
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onPhysicsStep() {}
  // After onCreated when the object is then active, and on every later change of the
  // object's effective active state; the two always alternate, onActivated first.
  virtual void onActivated() {}
  virtual void onDeactivated() {}
  // Pointer on the object's collider: press, every frame while held, release (wherever the
  // pointer then is).
  virtual void onPress() {}
  virtual void onDrag() {}
  virtual void onRelease() {}
  virtual void onContactBegin(GameObject& /*other*/) {}
  virtual void onContactEnd(GameObject& /*other*/) {}
  // Pointer on the object's user-interface element.
  virtual void onTouchDown() {}
  virtual void onTouchUp() {}

  // Names every link it needs from its scene (required_links.h); none by default.
  virtual void requiredLinks(RequiredLinks&) const {}

  // The handlers called every frame or tick that the behaviour's type overrides: the scene
  // calls only those. BehaviourOf works it out from the type.
  enum RepeatingHandler : uint8_t { kFrameHandler = 1, kLateFrameHandler = 2, kPhysicsStepHandler = 4 };
  virtual uint8_t repeatingHandlers() const { return kFrameHandler | kLateFrameHandler | kPhysicsStepHandler; }

  // Whether its first frame has run.
  bool hasStarted() const { return started_; }

 protected:
  const GameTime& time() const;
  const Input& input() const;

  // Runs `sequence` at once up to its first wait; it then belongs to this object and ends
  // with it, and with every object in `tiedTo`.
  SequenceId startSequence(Sequence sequence, std::initializer_list<ObjectRef> tiedTo = {});
  void stopSequence(SequenceId id);
  // A repeating timer of this object in game time; a first delay of 0 calls at once.
  TimerId startRepeating(std::function<void()> fn, double firstDelaySeconds, double periodSeconds);
  void cancelTimer(TimerId id);

 private:
  friend class Scene;
  bool created_ = false;
  bool started_ = false;
  bool creating_ = false;      // inside its onCreated: activity changes are reported after it
  bool shownActive_ = false;   // the last of onActivated/onDeactivated it was given
};

// The base of every behaviour type: copies itself (Cloneable) and names the repeating
// handlers it overrides, those declared by the type or by a base of it below Behaviour.
template <class Derived>
class BehaviourOf : public Cloneable<Derived, Behaviour> {
 public:
  uint8_t repeatingHandlers() const override {
    using Empty = void (Behaviour::*)();
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::onFrame), Empty>) h |= Behaviour::kFrameHandler;
    if constexpr (!std::is_same_v<decltype(&Derived::onLateFrame), Empty>) h |= Behaviour::kLateFrameHandler;
    if constexpr (!std::is_same_v<decltype(&Derived::onPhysicsStep), Empty>) h |= Behaviour::kPhysicsStepHandler;
    return h;
  }
};

}  // namespace tg
