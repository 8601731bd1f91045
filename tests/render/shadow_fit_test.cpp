// The shadow map's view: every shadow caster lies inside it whatever the light's direction,
// and the receivers behind the casters are within its depth, so their shadows can be looked up.
#include <gtest/gtest.h>

#include "render/shadow_fit.h"

namespace tg {
namespace {

void expectInside(const Mat4& m, const WorldBounds& b, bool depthOnly, const char* what) {
  for (int c = 0; c < 8; ++c) {
    const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
    const Vec4 clip = m * Vec4(p, 1);
    if (!depthOnly) {
      EXPECT_LE(std::abs(clip.x), 1.0f) << what;
      EXPECT_LE(std::abs(clip.y), 1.0f) << what;
    }
    EXPECT_LE(clip.z, 1.0f) << what;
  }
}

TEST(ShadowFit, CastersAreInsideAndReceiversWithinDepthForEveryLightDirection) {
  RenderFrame f;
  f.shadowCasters = WorldBounds{{-1, 0, -1}, {3, 13, 3}, false};  // a tower
  const WorldBounds ground{{-30, -1, -30}, {30, -0.5f, 30}, false};
  for (Vec3 d : {Vec3{0, -1, 0}, Vec3{0.3f, -1, 0.4f}, Vec3{1, -0.2f, 0}, Vec3{-0.5f, -0.7f, 0.5f}, Vec3{0, -1, 0.01f}}) {
    f.light.direction = glm::normalize(d);
    const Mat4 m = shadowViewProjection(f, ground);
    expectInside(m, f.shadowCasters, false, "caster");
    expectInside(m, ground, true, "receiver");
    // Nearer to the light means a smaller depth: the top of the tower is in front of the ground.
    const float top = (m * Vec4(1, 13, 1, 1)).z, foot = (m * Vec4(1, -0.5f, 1, 1)).z;
    if (d.y < -0.5f) {
      EXPECT_LT(top, foot) << "light from above";
    }
  }
}

}  // namespace
}  // namespace tg
