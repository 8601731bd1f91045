// Swipe and keyboard input: one followed touch, measured from where the swipe began.
#include <cmath>

#include "path/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "platform/ui/ui_system.h"

namespace tg {

bool controls::inputShielded() const {
  // The skins panel covers the grid: nothing behind it moves the ball.
  const mapGenerator* m = mg.get();
  // Without a generator or a panel, input counts as unshielded.
  const GameObject* panel = m ? m->panelSkins.get() : nullptr;
  return panel && panel->activeInHierarchy();
}

void controls::onFrame() {
  const Input& in = input();
  const float horizontal = in.axis("Horizontal");
  const float vertical = in.axis("Vertical");
  if (in.touchCount() > 0) {
    // The followed touch can be gone without its Ended phase having been handled; letting go of it
    // here allows a new one to be followed.
    if (following_ && !in.touchById(followedTouch_)) following_ = false;
    for (const Touch& t : in.touches()) {
      if (t.phase == TouchPhase::Began) {
        // Only the first touch is followed, and never one that began on a control or panel.
        if (!following_ && !uiPointHits(scene(), t.position) && !inputShielded()) {
          following_ = true;
          followedTouch_ = t.id;
          fingerUp = fingerDown = t.position;
        }
        continue;
      }
      if (!following_ || t.id != followedTouch_) continue;
      if (t.phase == TouchPhase::Moved && !detectSwipeOnlyAfterRelease) {
        // Checking on every move lets a swipe act before the finger lifts, and one unbroken drag
        // can ask for several slides in turn.
        fingerDown = t.position;
        checkSwipe();
      } else if (t.phase == TouchPhase::Ended) {
        fingerDown = t.position;
        checkSwipe();
        following_ = false;
      }
    }
    // While any finger is down the axes are ignored, even if no touch is being followed.
    return;
  }
  following_ = false;
  if (inputShielded()) return;
  // A held axis asks again every frame; Move's sequence refuses until canMove returns. Horizontal
  // wins when both axes are pressed.
  if (horizontal > 0) {
    OnSwipeRight();
  } else if (horizontal < 0) {
    OnSwipeLeft();
  } else if (vertical > 0) {
    OnSwipeUp();
  } else if (vertical < 0) {
    OnSwipeDown();
  }
}

float controls::verticalMove() const { return std::abs(fingerDown.y - fingerUp.y); }
float controls::horizontalValMove() const { return std::abs(fingerDown.x - fingerUp.x); }

void controls::checkSwipe() {
  const float vertical = verticalMove();
  const float horizontal = horizontalValMove();
  // With the threshold at 12, a travel of 5 across and 20 up is a swipe up, while an exact
  // diagonal of 20 by 20 matches neither branch.
  if (vertical > SWIPE_THRESHOLD && vertical > horizontal) {
    const float dy = fingerDown.y - fingerUp.y;
    if (dy > 0) {
      OnSwipeUp();
    } else if (dy < 0) {
      OnSwipeDown();
    }
  } else if (horizontal > SWIPE_THRESHOLD && horizontal > vertical) {
    const float dx = fingerDown.x - fingerUp.x;
    if (dx > 0) {
      OnSwipeRight();
    } else if (dx < 0) {
      OnSwipeLeft();
    }
  } else {
    // Keeps fingerUp where it was, so slow travel adds up: three moves of 5 pixels make 15 and
    // pass the threshold.
    return;
  }
  // Restarts the measurement even if Move refused the request, so a swipe made during a slide is
  // dropped, not saved for later.
  fingerUp = fingerDown;
}

void controls::OnSwipeUp() { Move(int32_t(Direction::Left)); }
void controls::OnSwipeDown() { Move(int32_t(Direction::Right)); }
void controls::OnSwipeRight() { Move(int32_t(Direction::Down)); }
void controls::OnSwipeLeft() { Move(int32_t(Direction::Up)); }

}  // namespace tg
