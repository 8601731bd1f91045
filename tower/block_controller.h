#pragma once
// One block of the tower: its place in the tower, its contact count (the one rule that says
// whether it is free), its fade-out once freed, its displacement test, and a player's
// press, hold, pick-up, drag and release. Every block is a copy of the tower's template:
// tag "block", a box collider, a physics body and six face children "F1_1" .. "F3_2".
//
// block_controller.cpp: start, contacts, faces, CheckIfBlockLiberable, initFadeOut,
// isBalancing, and the game's actions on a block (pickUp, putDown, release, freeFromTower),
// which the player's hand, the computer, the autoplayer and the tests all go through.
// block_handling.cpp: a player's press, pick-up, drag, release, RecoverStatus.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace tg {

class gameController;

class blockController : public BehaviourOf<blockController> {
 public:
  // The faces, in the order every face operation visits them.
  static constexpr std::array<std::string_view, 6> kFaceNames{"F1_1", "F1_2", "F2_1", "F2_2", "F3_1", "F3_2"};

  // --- fields; the public ones may be set on the template ---
  Color draggingColor{0.95f, 0.3f, 0.3f, 1};  // held and still touching something
  Color dropableColor{0.3f, 0.7f, 0.25f, 1};  // held and free; the fade-out starts from it
  float FadeOutDuration = 1.5f;               // game seconds
  MaterialPtr transparentBlock;               // scene: the material a freed block fades in
  float maxDistance = 2;                      // world units, for isBalancing
  float timeToPickUp = 0.5f;                  // real seconds of hold (times gameSpeed in game time)
  bool falling = false;                       // freed and fading out; never goes back
  bool fallingWrong = false;                  // let go by a hand within the grace period (kReleaseGraceRealSeconds)
  bool pickedUp = false;                      // carried by a player or the computer
  int32_t floorIndex = 0;                     // the floor it was placed on; 0 is the lowest
  int32_t floorPos = 0;                       // 1..3 in placement order; 2 is the middle

  // --- engine handlers (block_controller.cpp) ---
  void onFirstFrame() override;  // records origColor, origSize, gc, origPos
  void onContactBegin(GameObject& other) override;
  void onContactEnd(GameObject& other) override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("transparentBlock", transparentBlock).foundAtStart("gc", gc_);
  }

  // --- rules (block_controller.cpp) ---
  // True when the block touches nothing.
  bool CheckIfBlockLiberable() const;
  // The freed block's fade-out; at its end a new block is spawned on top and this one is
  // removed. Whoever starts it ties it to this block, so it ends with the block.
  Sequence initFadeOut();
  // Whether the block has drifted more than maxDistance from where it first stood.
  bool isBalancing() const;
  // Every face's own colour (the design materials of other blocks stay untouched).
  void setFacesColor(Color c);
  int32_t touchedObjects() const { return touchedObjects_; }
  Vec3 originalPosition() const { return origPos_; }

  // --- the game's actions on a block (block_controller.cpp) ---
  // A carry begins (a hand's or the computer's): pickedUp, the body held (the platform keeps
  // the resting tower still around it), the faces red.
  void pickUp();
  // A carry ends without more: not pickedUp, the body no longer held.
  void putDown();
  // A hand lets go of the block it carried: it is put down and, for the grace period, its
  // landing on the ground does not end the match (fallingWrong, cleared by RecoverStatus).
  void release();
  // The end of the grace period that `release` starts.
  Sequence RecoverStatus();
  // The block is pulled free: the turn is finished (the seat earns its coins when `paid`),
  // the block is on its way out (falling, its collider off) and fades out, to be replaced
  // on top. A block already on its way out is not freed again.
  void freeFromTower(bool paid);

  // --- press, pick-up, drag, release: implemented in block_handling.cpp (tower-play side) ---
  // Declarations from here to the end of the section belong to the block handling; it may
  // add its own here.
  void onPress() override;
  void onFrame() override;  // the pick-up after the hold
  void onDrag() override;
  void onRelease() override;

  // The steps of a player's hand, the pointer's and the keys' alike:
  // A press on the block: refused by the rules (the denied sound, and a block too high says
  // why), or the block is selected and the hold begins. Whether it was accepted.
  bool handPress(bool byKeys);
  // The accepted press has been held long enough to pick the block up.
  bool holdDone() const;
  // The pick-up after the hold: the block is the player's, held still at its height.
  void takeInHand();
  // The held block to (x, z) of `position`, at its pick-up height: red while it touches
  // anything, green once free.
  void carryTo(Vec3 position);
  // The hand lets go: carried free during a running match, the block finishes the turn.
  void letGo();
  // A press accepted and not picked up yet.
  bool pressPending() const { return pressAccepted_ && !heldByPlayer_; }

 private:
  Vec3 screenPoint_{0, 0, 0};  // screen position at pick-up: pixels, depth in world units
  Vec3 offset_{0, 0, 0};       // block position minus the world point under the pointer
  float pickedY_ = 0;          // the height the dragged block keeps
  float touchStart_ = -1;      // game time of the pending press; not above 0: none
  // Each face's own colour before the first press, so that a design with differently
  // coloured faces gets all six back on release.
  std::array<Color, 6> faceColours_{};
  bool faceColoursKnown_ = false;
  bool pressAccepted_ = false;  // this block holds the player's current press
  bool heldByPlayer_ = false;   // picked up by a player (not by the computer)
  bool pressByKeys_ = false;    // the press came from the keys, not the pointer
  void rememberFaceColours();
  void restoreFaceColours();
  void holdStill();             // zero the body's speed, so a held block never falls
  void dropHeld();              // lets go of a held block without finishing the turn
  bool pointerPosition(Vec2& out) const;

 public:
  bool heldByPlayer() const { return heldByPlayer_; }
  // --- end of the block-handling section ---

 private:
  Color origColor_{0, 0, 0, 0};  // face "F1_1" at the start; restored on release
  int32_t touchedObjects_ = 0;   // physics contacts open with other bodies
  Vec3 origSize_{0, 0, 0};
  Ref<gameController> gc_;
  Vec3 origPos_{0, 0, 0};

  gameController* gc() const;
};

}  // namespace tg
