// World-to-screen and back, and the conventions the games rely on: a camera looking straight
// down with rotation (90, -90, 0) shows world +z to the right and world -x at the top.
#include <gtest/gtest.h>

#include "platform/render/render_frame.h"
#include "tests/platform/render/render_test_scene.h"
#include "tests/support/case_name.h"

namespace tg {
namespace {

// Checks the camera's conversions between world and screen in three ways: against expected screen
// sides, against their own inverse, and against the matrices used for GL. Each test places a
// camera through RenderWorldFixture and then asks it for pixels of a 1080 x 1920 screen. The
// points carry pixels in x and y, with (0, 0) at the bottom left and y growing upwards, and the
// depth along the view in z. That depth is what lets screenToWorld find the point again.
constexpr Vec2 kScreen{1080, 1920};

struct ScreenCase {
  const char* what;
  Vec3 cameraEuler;
  Vec3 worldOffset;  // from the camera
  float expectX;     // pixels; < 0: left of centre expected, etc. Signs only.
  float expectY;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class CameraConventions : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraConventions, PointsLandOnTheExpectedSideOfTheScreen) {
  const ScreenCase& c = GetParam();
  test::RenderWorldFixture w({0, 10, 0}, c.cameraEuler);
  const Vec3 s = w.camera->worldToScreen(Vec3{0, 10, 0} + c.worldOffset, kScreen);
  const Vec2 centre = kScreen * 0.5f;
  EXPECT_GT(s.z, 0) << c.what << ": in front of the camera";
  // A zero skips the axis. Otherwise the sign folds both directions into one check with a 50 pixel
  // margin: +1 in x needs s.x above 540 + 50 = 590, and -1 in y needs s.y below 960 - 50 = 910.
  if (c.expectX != 0) {
    EXPECT_GT((s.x - centre.x) * c.expectX, 50) << c.what << " x=" << s.x;
  }
  if (c.expectY != 0) {
    EXPECT_GT((s.y - centre.y) * c.expectY, 50) << c.what << " y=" << s.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConventions,
    ::testing::Values(
        ScreenCase{"looking along +z, +x is right", {0, 0, 0}, {2, 0, 10}, +1, 0},
        ScreenCase{"looking along +z, +y is up", {0, 0, 0}, {0, 2, 10}, 0, +1},
        ScreenCase{"looking down (90,-90,0), +z is right", {90, -90, 0}, {0, -10, 2}, +1, 0},
        ScreenCase{"looking down (90,-90,0), -x is up", {90, -90, 0}, {-2, -10, 0}, 0, +1},
        ScreenCase{"looking down (90,-90,0), +x is down", {90, -90, 0}, {2, -10, 0}, 0, -1},
        ScreenCase{"turned 90 about y, looks along +x, -z is right", {0, 90, 0}, {10, 0, -2}, +1, 0}),
    [](const ::testing::TestParamInfo<ScreenCase>& i) { return test::caseNameFrom(i.param.what); });

TEST(CameraConversion, WorldToScreenAndBackIsTheSamePoint) {
  const Vec3 points[] = {{0, 0, 5}, {3, -2, 12}, {-7, 4, 40}, {0.5f, 0.25f, 0.4f}};
  const Vec3 eulers[] = {{0, 0, 0}, {90, -90, 0}, {30, 45, 10}, {-20, 170, 0}};
  for (Vec3 e : eulers) {
    test::RenderWorldFixture w({1, 2, 3}, e);
    for (Vec3 local : points) {
      // The points are given in the camera's own space, so local.z is the expected depth whatever
      // the rotation.
      const Vec3 world = w.camera->transform().transformPoint(local);
      const Vec3 s = w.camera->worldToScreen(world, kScreen);
      EXPECT_NEAR(s.z, local.z, 1e-3f) << "depth is the distance along the view";
      const Vec3 back = w.camera->screenToWorld(s, kScreen);
      // The allowed error grows with depth: 0.04 at depth 40, but never less than 0.001, which
      // holds for the point at 0.4.
      EXPECT_NEAR(glm::length(back - world), 0, 1e-3f * std::max(1.0f, local.z));
    }
  }
}

TEST(CameraConversion, CentreAndCornersOfTheViewMapToTheScreenEdges) {
  test::RenderWorldFixture w({0, 0, 0});
  w.camera->fieldOfViewDegrees = 90;  // tan(45) = 1: at depth 10 the view is 20 high
  // The field of view is the vertical one, so the width follows from the screen's shape: 10 * 1080
  // / 1920 = 5.625.
  const float halfHeight = 10, halfWidth = 10 * kScreen.x / kScreen.y;
  const Vec3 centre = w.camera->worldToScreen({0, 0, 10}, kScreen);
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);
  const Vec3 topRight = w.camera->worldToScreen({halfWidth, halfHeight, 10}, kScreen);
  EXPECT_NEAR(topRight.x, 1080, 0.1);
  EXPECT_NEAR(topRight.y, 1920, 0.1);
  const Vec3 bottomLeft = w.camera->worldToScreen({-halfWidth, -halfHeight, 10}, kScreen);
  EXPECT_NEAR(bottomLeft.x, 0, 0.1);
  EXPECT_NEAR(bottomLeft.y, 0, 0.1);
}

TEST(CameraConversion, TheRenderersProjectionAgreesWithWorldToScreen) {
  // The GL matrices and the pure camera math must put a point on the same pixel.
  test::RenderWorldFixture w({2, 5, -3}, {25, 30, 0});
  const Mat4 vp = perspectiveForView(w.camera->fieldOfViewDegrees, kScreen, w.camera->nearClip, w.camera->farClip) *
                  w.camera->viewMatrix();
  for (Vec3 p : {Vec3{2, 0, 8}, Vec3{6, 1, 10}, Vec3{0, 3, 4}}) {
    const Vec4 clip = vp * Vec4(p, 1);
    // The division by w below needs a point in front of the camera; a negative w would mirror it.
    ASSERT_GT(clip.w, 0);
    // Maps -1..1 to pixels, so 0 lands on 540 across and 960 up. y is not flipped, because both
    // sides count it from the bottom.
    const Vec2 pixel{(clip.x / clip.w + 1) * 0.5f * kScreen.x, (clip.y / clip.w + 1) * 0.5f * kScreen.y};
    const Vec3 s = w.camera->worldToScreen(p, kScreen);
    EXPECT_NEAR(pixel.x, s.x, 0.05f);
    EXPECT_NEAR(pixel.y, s.y, 0.05f);
    // GL keeps depths from -1 to 1, so the point also lies between the near and far planes.
    EXPECT_GT(clip.z / clip.w, -1);
    EXPECT_LT(clip.z / clip.w, 1);
  }
}

}  // namespace
}  // namespace tg
