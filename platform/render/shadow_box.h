#pragma once
// The box along the light that the shadow map covers (shadow_fit.h makes it).
#include "platform/core/math.h"

namespace tg {

// In the light's view (x and y across the light, z along it), margins included.
struct ShadowBox {
  bool valid = false;
  Vec3 direction{0, -1, 0};  // the light's, which the view follows
  Mat4 view{1};              // world -> the light's view
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
};

}  // namespace tg
