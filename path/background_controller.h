#pragma once
// The background's vertical two-colour gradient: a 1 x 2 texture, clamped and bilinearly
// filtered, with colorDown in the lower texel and colorUp in the upper one. A change to
// either colour shows from the next physics step.
#include "platform/core/behaviour.h"
#include "platform/core/image_data.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class backgroundController : public BehaviourOf<backgroundController> {
 public:
  ObjectRef img;  // the object whose background image shows the gradient
  Color colorUp{0, 0, 0, 0};
  Color colorDown{0, 0, 0, 0};
  Picture backgroundTexture;
  Color prevColorUp{0, 0, 0, 0};
  Color prevColorDown{0, 0, 0, 0};

  void onCreated() override;
  void requiredLinks(RequiredLinks& links) const override { links.fromScene("img", img); }
  void onPhysicsStep() override;
  void SetColor(Color color1, Color color2);
};

}  // namespace tg
