// The shadow map's view: every shadow caster lies inside it whatever the light's direction,
// and the receivers behind the casters are within its depth, so their shadows can be looked up.
#include <gtest/gtest.h>

#include "platform/render/shadow_fit.h"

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

TEST(ShadowFit, AGroundToTheHorizonDoesNotStretchTheDepthRange) {
  RenderFrame f;
  f.shadowCasters = WorldBounds{{-1, 0, -1}, {3, 13, 3}, false};
  f.light.direction = glm::normalize(Vec3{0.3f, -1, 0.4f});
  const WorldBounds nearGround{{-30, -1, -30}, {30, -0.5f, 30}, false};
  const WorldBounds farGround{{-1000, -1, -1000}, {1000, -0.5f, 1000}, false};
  const Mat4 near = shadowViewProjection(f, nearGround), far = shadowViewProjection(f, farGround);
  // The depth scale (clip z per world unit along the light) stays within a small factor.
  const Vec3 a{1, 13, 1}, b = a + f.light.direction;
  const float nearScale = (near * Vec4(b, 1)).z - (near * Vec4(a, 1)).z;
  const float farScale = (far * Vec4(b, 1)).z - (far * Vec4(a, 1)).z;
  EXPECT_GT(farScale, nearScale * 0.5f);
  expectInside(far, f.shadowCasters, false, "caster");
}

}  // namespace
}  // namespace tg
