#pragma once
// The ball's input and movement (on the object tagged "playerController"): swipes, or the
// "Horizontal" and "Vertical" axes where no finger is down, start a slide that carries the
// ball over path cells until the next cell is a wall. It also dresses the ball in its skin
// and keeps the path game's sound switch.
//
// The grid lies turned on the screen (the camera looks down with world +z to the right and
// world -x to the top), so a swipe up moves the ball Left (x - 1), down Right, right Down
// (z + 1) and left Up.
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "path/pos.h"
#include "platform/render/material.h"

namespace tg {

class mapGenerator;

class controls : public BehaviourOf<controls> {
 public:
  bool canMove = true;       // at rest: a new slide may start
  bool WaitingMap = false;   // the level is finished: no slide starts, one in progress stops
  float playerSpeed = 2;     // world units per second of game time
  Vec2 fingerDown{0, 0};     // latest position of the followed touch, screen pixels
  Vec2 fingerUp{0, 0};       // where the current swipe measurement started
  bool detectSwipeOnlyAfterRelease = false;
  float SWIPE_THRESHOLD = 12;  // least travel along the swipe's main axis, pixels
  ObjectRef soundImg;        // the sound button's icon (an image)
  Ref<mapGenerator> mg;
  int32_t bubbleIndex = 0;   // next tile sound within the current slide
  MaterialPtr standardSkin;  // ball material of the plain-colour skins 0 to 5
  std::vector<MaterialPtr> allSpecialSkins;  // from skin 6 on

  void onFirstFrame() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("soundImg", soundImg)
        .fromScene("standardSkin", standardSkin)
        .fromScene("allSpecialSkins", allSpecialSkins)
        .foundAtStart("mg", mg);
  }

  void checkSwipe();
  float verticalMove() const;
  float horizontalValMove() const;
  void OnSwipeUp();
  void OnSwipeDown();
  void OnSwipeLeft();
  void OnSwipeRight();
  // Starts a slide in `direction` (a Direction value) from where the ball is.
  void Move(int32_t direction);
  void LoadPlayerSkin();
  void VolumeControl();

  // Ends a slide in progress where the ball is and makes it playable (a retry mid-slide).
  void StopSlide();
  bool sliding() const;

 private:
  Sequence MovePlayer(Vec3 playerPos, Direction d);
  void showSoundState();
  bool inputShielded() const;

  SequenceId slide_ = 0;
  int64_t followedTouch_ = 0;
  bool following_ = false;
};

}  // namespace tg
