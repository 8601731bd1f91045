#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tg {

Mat4 shadowViewProjection(const RenderFrame& f, const WorldBounds& receivers) {
  const Vec3 d = f.light.direction;
  const Quat q = quatLookRotation(d, std::abs(d.y) > 0.95f ? kForward : kUp);
  const Mat4 view = glm::inverse(glm::mat4_cast(q));
  Vec3 lo(1e30f), hi(-1e30f);
  auto extend = [&](const WorldBounds& b, bool depthOnly) {
    for (int c = 0; c < 8; ++c) {
      const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
      const Vec3 v = Vec3(view * Vec4(p, 1));
      if (!depthOnly) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      } else {
        hi.z = std::max(hi.z, v.z);
      }
    }
  };
  extend(f.shadowCasters, false);
  if (!receivers.empty) {
    // Receivers beyond the casters stretch the depth range only as far as a shadow can reach,
    // so a ground running to the horizon does not spread the map's depth over kilometres.
    const float castersDeepest = hi.z;
    const float reach = std::max(20.0f, 3.0f * glm::length(f.shadowCasters.max - f.shadowCasters.min));
    extend(receivers, true);
    hi.z = std::min(hi.z, castersDeepest + reach);
  }
  const float margin = 0.25f;
  // Our view has z forward; OpenGL's ortho looks down -z.
  const Mat4 proj = glm::ortho(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, lo.z - margin, hi.z + margin) *
                    glm::scale(Mat4(1), Vec3(1, 1, -1));
  return proj * view;
}

}  // namespace tg
