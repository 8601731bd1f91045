#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tg {

ShadowBox fitShadowBox(const RenderFrame& f, const WorldBounds& receivers) {
  ShadowBox box;
  box.valid = true;
  const Vec3 d = f.light.direction;
  box.direction = d;
  const Quat q = quatLookRotation(d, std::abs(d.y) > 0.95f ? kForward : kUp);
  box.view = glm::inverse(glm::mat4_cast(q));
  Vec3 lo(1e30f), hi(-1e30f);
  auto extend = [&](const WorldBounds& b, bool depthOnly) {
    for (int c = 0; c < 8; ++c) {
      const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
      const Vec3 v = Vec3(box.view * Vec4(p, 1));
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
  box.lo = lo - Vec3(margin);
  box.hi = hi + Vec3(margin);
  return box;
}

Mat4 shadowViewProjection(const ShadowBox& b) {
  // Our view has z forward; OpenGL's ortho looks down -z.
  return glm::ortho(b.lo.x, b.hi.x, b.lo.y, b.hi.y, b.lo.z, b.hi.z) * glm::scale(Mat4(1), Vec3(1, 1, -1)) * b.view;
}

Mat4 shadowViewProjection(const RenderFrame& f, const WorldBounds& receivers) {
  return shadowViewProjection(fitShadowBox(f, receivers));
}

ShadowBox keepShadowBox(const ShadowBox& kept, const ShadowBox& fitted) {
  if (!kept.valid || !fitted.valid || kept.direction != fitted.direction) return fitted;
  const Vec3 size = fitted.hi - fitted.lo;
  const Vec3 room = glm::max(Vec3(0.5f), size * 0.1f);
  const bool holds = glm::all(glm::lessThanEqual(kept.lo, fitted.lo)) && glm::all(glm::greaterThanEqual(kept.hi, fitted.hi));
  // Much too large: more than twice the room on each side, on average.
  const bool tooLarge = glm::any(glm::greaterThan(kept.hi - kept.lo, size + room * 4.0f));
  if (holds && !tooLarge) return kept;
  if (holds) return fitted;
  ShadowBox grown = fitted;
  grown.lo -= room;
  grown.hi += room;
  return grown;
}

}  // namespace tg
