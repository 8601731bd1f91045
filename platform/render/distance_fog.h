#pragma once
// Distance fog for a scene: from `startUnits` to `endUnits` away from the camera the scene
// fades into what is behind it (the background picture at that point of the screen, else the
// camera's background colour), so a large ground meets the sky without an edge. The first
// active fog of a scene is used; a scene without one has no fog.
#include "platform/core/component.h"

namespace tg {

class DistanceFog : public Cloneable<DistanceFog> {
 public:
  float startUnits = 40;  // world units from the camera where the fog begins
  float endUnits = 160;   // where nothing but the background is left
  // Call after editing the fields at run time (the renderer also compares them each frame).
  void changed();

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }
};

}  // namespace tg
