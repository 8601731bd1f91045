#pragma once
// Desktop zoom for the tower game: the mouse wheel and the + and - keys step the camera
// rig's Zoom while a match is being played.
#include "core/behaviour.h"

namespace tg {

class towerDesktopZoom : public BehaviourOf<towerDesktopZoom> {
 public:
  int stepDegrees = 5;  // field of view per wheel notch or key press

  void onFrame() override;
};

}  // namespace tg
