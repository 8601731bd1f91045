#pragma once
// The scene's sun: light along its object's forward, with shadows, plus the ambient light
// that keeps faces turned away from it readable. The first active light of a scene is used.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class DirectionalLight : public Cloneable<DirectionalLight> {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 0.75f;
  Color ambient{0.5f, 0.53f, 0.6f, 1};  // from the sky: what faces turned up receive
  // From below, bounced off the ground: faces turned down receive it, side faces the mean of both.
  Color groundAmbient{0.34f, 0.31f, 0.27f, 1};
  bool castShadows = true;
  float shadowStrengthPercent = 75;  // how much of the direct light a shadow takes away
  // Call after editing the fields at run time, so the frame is drawn again.
  void changed();

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }
};

}  // namespace tg
