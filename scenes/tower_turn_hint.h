#pragma once
// Under the player label: says that the computer is playing while it is seat 2's turn in a
// match against it, so that refused presses make sense.
#include "core/behaviour.h"

namespace tg {

class towerTurnHint : public BehaviourOf<towerTurnHint> {
 public:
  ObjectRef hint;  // shown during the computer's turn

  void onLateFrame() override;
};

}  // namespace tg
