#pragma once
// Under the player label: says that the computer is playing while it is seat 2's turn in a
// match against it, so that refused presses make sense.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;

class towerTurnHint : public BehaviourOf<towerTurnHint> {
 public:
  ObjectRef hint;  // shown during the computer's turn

  void onLateFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("hint", hint).foundAtStart("controller", controller_);
  }

 private:
  // Found by its tag once and kept; looked up again only if it is gone.
  const gameController* controller();
  Ref<gameController> controller_;
};

}  // namespace tg
