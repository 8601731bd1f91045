#pragma once
// Play without a mouse or touch. The arrow keys move a highlight (the cursor) over the
// blocks that may be pulled: left and right along a floor as the screen shows it, up and
// down from floor to floor. Space or Enter held on the cursor's block is a press held: after
// the same hold as a finger's the block is picked up, the arrow keys slide it (left and right
// across the screen, up away from the camera and down towards it) and letting go of the key
// releases it. A and D turn the camera around the tower, W and S move it up and down.
//
// It takes the same steps on the block as the pointer does (blockController::handPress,
// holdDone, takeInHand, carryTo, letGo), so the same rules hold for both hands.
//
// It sits on the controller's object and runs after the controller's gestures and before
// the camera rig, so that a turn asked this frame is the one the rig makes.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;
class camController;

class towerKeyboardHand : public BehaviourOf<towerKeyboardHand> {
 public:
  float slideUnitsPerSecond = 2.5f;  // a held block's speed, world units per real second
  float turnPercent = 60;            // the orbit while A or D is held, as a slide's percentage
  float heightPerSecond = 0.6f;      // the camera's height fraction per real second (W, S)

  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.foundAtStart("controller", controller_); }

  // The block under the cursor while the cursor is shown (after a key has moved it, and
  // until the pointer is used); empty otherwise.
  ObjectRef cursor() const { return shown_ ? cursor_ : ObjectRef(); }
  // The block the keys are pressing or carrying.
  ObjectRef held() const { return held_; }

 private:
  gameController* controller();
  camController* rig();
  // Whether the player may press `block` now: it may be pulled and is neither held nor on
  // its way out.
  bool pullable(const GameObject* block);
  // The cursor moved by an arrow key: `dx` along its floor, `dy` floors up or down.
  void moveCursor(int dx, int dy);
  void holdWithKeys(bool grabbing);
  void turnCamera();

  Ref<gameController> controller_;
  ObjectRef cursor_;
  ObjectRef held_;
  bool shown_ = false;
  bool turning_ = false;
};

}  // namespace tg
