#pragma once
// Desktop zoom for the tower game: the mouse wheel and the + and - keys step the camera
// rig's Zoom while a match is being played.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;

class towerDesktopZoom : public BehaviourOf<towerDesktopZoom> {
 public:
  int stepDegrees = 5;  // field of view per wheel notch or key press

  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.foundAtStart("controller", controller_); }

 private:
  // Found by its tag once and kept; looked up again only if it is gone.
  const gameController* controller();
  Ref<gameController> controller_;
};

}  // namespace tg
