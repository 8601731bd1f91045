#pragma once
// A picture filling the whole screen behind the 3-D scene (the path game's gradient). With a
// 1 x 2 picture, clamped addressing and bilinear filtering give a vertical blend from the
// lower texel's colour at the bottom to the upper texel's at the top.
#include "platform/core/component.h"
#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

class BackgroundImage : public Cloneable<BackgroundImage> {
 public:
  const Picture& picture() const { return picture_; }
  void setPicture(Picture p);
  // The picture's pixels were changed in place: upload them again.
  void pictureChanged();
  Color color() const { return color_; }  // multiplies the picture
  void setColor(Color c);

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }

 private:
  void changed();
  Picture picture_;
  Color color_{1, 1, 1, 1};
};

// A picture 1 texel wide and 2 high, clamped and bilinearly filtered: `bottom` in the lower
// texel, `top` in the upper one.
Picture makeVerticalGradient(Color bottom, Color top);
// A vertical blend over the whole height (the two-texel picture blends only between its texel
// centres, a quarter of the way in from each edge): `rows` texels, clamped and filtered.
Picture makeSmoothVerticalGradient(Color bottom, Color top, int rows = 64);
// Rewrites such a picture's two texels (and bumps its version); a picture of another size is
// made 1 x 2 first.
void writeVerticalGradient(ImageData& picture, Color bottom, Color top);

}  // namespace tg
