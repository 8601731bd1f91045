#pragma once
// The highlight on one block of the tower: the keyboard's cursor while the keys choose a
// block, else the block the computer has chosen, from before its wait until it lets go. The
// `marker` (a translucent shell a little larger than a block, made by the scene) is laid over
// that block and pulses; it is hidden when there is none.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;
class towerKeyboardHand;

class towerBlockHighlight : public BehaviourOf<towerBlockHighlight> {
 public:
  ObjectRef marker;            // a box renderer with its own material, on an object of its own
  float growUnits = 0.08f;     // how much larger than the block, world units on every side
  float pulsePerSecond = 1.5f; // real time

  void onLateFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("marker", marker).foundAtStart("controller", controller_).foundAtStart("keys", keys_);
  }

  // The block highlighted in the last frame; empty when none.
  ObjectRef target() const { return target_; }

 private:
  Ref<gameController> controller_;
  Ref<towerKeyboardHand> keys_;
  ObjectRef target_;
};

}  // namespace tg
