#pragma once
// The ground around the tower's plinth: a block of the tower that comes down on it ends the
// match, unless it is on its way out (freed and fading) or was let go moments ago.
#include "platform/core/behaviour.h"

namespace tg {

class gameController;

class floorController : public BehaviourOf<floorController> {
 public:
  Ref<gameController> gc;  // the controller tagged "GameController", found before the first frame

  void onFirstFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.foundAtStart("gc", gc); }
  void onContactBegin(GameObject& other) override;
};

}  // namespace tg
