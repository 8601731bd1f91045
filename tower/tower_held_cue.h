#pragma once
// The mark over a held block, so that colour is never the only cue: while the block still
// touches something, a dark disc with a white ring that is not closed; once it is free, a
// white disc with a dark tick. Red and green faces differ mostly in hue; the mark differs in
// lightness, shape and content. It stands on the screen just above the held block (the
// player's or the computer's) and is hidden while no block is held.
#include "platform/core/behaviour.h"
#include "platform/core/image_data.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;

class towerHeldCue : public BehaviourOf<towerHeldCue> {
 public:
  ObjectRef badge;          // an interface image (the disc) placed from the bottom-left corner
  ObjectRef symbol;         // its child image: the ring or the tick
  Picture touchingSymbol;   // the ring with a gap
  Picture freeSymbol;       // the tick
  Color touchingDisc{0.08f, 0.08f, 0.1f, 0.8f};
  Color touchingMark{1, 1, 1, 1};
  Color freeDisc{1, 1, 1, 0.95f};
  Color freeMark{0.05f, 0.3f, 0.08f, 1};
  float liftUnits = 0.9f;   // how far above the block's centre, world units

  void onLateFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("badge", badge)
        .fromScene("symbol", symbol)
        .holds("touchingSymbol", bool(touchingSymbol))
        .holds("freeSymbol", bool(freeSymbol))
        .foundAtStart("controller", controller_);
  }

  // The block the mark stood over in the last frame (empty: hidden), and whether it was free.
  ObjectRef shownOver() const { return shownOver_; }
  bool showedFree() const { return showedFree_; }

 private:
  Ref<gameController> controller_;
  ObjectRef shownOver_;
  bool showedFree_ = false;
};

}  // namespace tg
