#pragma once
// A player without a person for the tower game: on every human seat's turn it picks a block
// and pulls it out of the tower the way a finger drags one (the platform's hand following a
// point moved every frame at the height it was picked up), and once the block touches
// nothing it lets go of it and frees it through the block's own operations (release,
// freeFromTower: the turn is finished and paid, the block fades out), as a player's hand does.
// A block that stays blocked is put down where it is and another one is tried.
// Used by the headless autoplay and the tests; the computer plays seat 2 as usual.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tg {

class gameController;

class TowerAutoplayer : public BehaviourOf<TowerAutoplayer> {
 public:
  Ref<gameController> gc;         // found by tag when empty
  double thinkGameSeconds = 1.5;  // before each pull
  float pullSpeed = 5;            // world units per game second
  // Share of pulls, in percent, that take any block that may be pulled instead of one the
  // computer's floor rule would take: a careless player ends the match sooner.
  int32_t carelessPercent = 25;

  // Pulls finished (turns this player completed) and pulls given up.
  int32_t pulls() const { return pulls_; }
  int32_t givenUp() const { return givenUp_; }

  void onFirstFrame() override;
  void onFrame() override;

 private:
  Sequence pull(uint64_t serial);
  bool busy_ = false;
  int32_t pulls_ = 0;
  int32_t givenUp_ = 0;
};

}  // namespace tg
