// World conventions: y up, left-handed, forward +z, Euler R = Ry * Rx * Rz in degrees.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(WorldConventions, PositiveAnglesTurnAsDocumented) {
  struct Case {
    Vec3 euler, from, to;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // y turns +z towards +x
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // x turns +z towards -y
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // z turns +x towards +y
      // z first, then x, then y: +x -> (z 90) +y -> (x 90) +y stays... -> check a composite
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) expectNear(quatFromEulerDegrees(c.euler) * c.from, c.to);
}

TEST(WorldConventions, EulerRoundTrips) {
  for (Vec3 e : {Vec3(15, 45, 0), Vec3(-30, 170, 20), Vec3(89, -90, 0), Vec3(0, 0, -120)})
    expectNear(eulerDegreesFromQuat(quatFromEulerDegrees(e)), e, 1e-2f);
}

struct CameraFixture : ::testing::Test {
  Scene scene;
  Camera* cam = nullptr;
  const Vec2 screen{1080, 1920};
  void place(Vec3 pos, Vec3 euler) {
    GameObject& o = scene.create("camera");
    o.transform().setPosition(pos);
    o.transform().setEulerDegrees(euler);
    cam = &o.add<Camera>();
    scene.finishBuild();
  }
};

TEST_F(CameraFixture, CornerCameraLooksAtTheOriginFifteenDegreesDown) {
  place({-13, 0, -13}, {15, 45, 0});
  const Vec3 f = cam->transform().forward();
  EXPECT_NEAR(glm::degrees(std::asin(-f.y)), 15, 1e-3);
  const Vec3 flat = glm::normalize(Vec3(f.x, 0, f.z));
  expectNear(flat, glm::normalize(Vec3(13, 0, 13)));
  // Look-at agrees: turning towards the point 15 degrees below the horizon gives the same.
  GameObject& probe = scene.create("probe");
  probe.transform().setPosition({-13, 0, -13});
  const float drop = std::tan(glm::radians(15.0f)) * std::sqrt(2.0f * 13 * 13);
  probe.transform().lookAt({0, -drop, 0});
  expectNear(probe.transform().eulerDegrees(), {15, 45, 0}, 1e-2f);
}

TEST_F(CameraFixture, CameraLookingStraightDownSeesPlusZRightAndMinusXAtTheTop) {
  place({0, 10, 0}, {90, -90, 0});
  const Vec3 centre = cam->worldToScreen({0, 0, 0}, screen);
  const Vec3 plusZ = cam->worldToScreen({0, 0, 3}, screen);
  const Vec3 minusX = cam->worldToScreen({-3, 0, 0}, screen);
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);
  EXPECT_NEAR(centre.z, 10, 1e-4);  // depth in world units
  EXPECT_GT(plusZ.x, centre.x + 100);
  EXPECT_NEAR(plusZ.y, centre.y, 1e-2);
  EXPECT_GT(minusX.y, centre.y + 100);  // bottom-left origin: larger y is higher up
  EXPECT_NEAR(minusX.x, centre.x, 1e-2);
}

TEST_F(CameraFixture, ScreenToWorldInvertsWorldToScreen) {
  place({-13, 4, -13}, {15, 45, 0});
  cam->fieldOfViewDegrees = 50;
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 3, -2), Vec3(-4, 8, 5)}) {
    const Vec3 s = cam->worldToScreen(p, screen);
    expectNear(cam->screenToWorld(s, screen), p, 1e-3f);
    const Ray r = cam->screenRay({s.x, s.y}, screen);
    const Vec3 along = r.origin + r.direction * glm::distance(r.origin, p);
    expectNear(along, p, 1e-3f);
  }
}

TEST(WorldConventions, RotateAroundMovesAndTurnsAboutTheAxisThroughThePoint) {
  Scene scene;
  GameObject& o = scene.create("o");
  o.transform().setPosition({2, 0, 1});
  o.transform().rotateAround({1, 0, 1}, kUp, 90);  // +y: +z towards +x, so +x goes to -z
  expectNear(o.transform().position(), {1, 0, 0});
  expectNear(o.transform().forward(), {1, 0, 0});
}

TEST(WorldConventions, ChildFollowsParentPlacement) {
  Scene scene;
  GameObject& parent = scene.create("p");
  GameObject& child = scene.create("c", &parent);
  child.transform().setLocalPosition({0, 0, 2});
  parent.transform().setPosition({5, 1, 0});
  parent.transform().setEulerDegrees({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  expectNear(child.transform().position(), {9, 1, 0});
  child.transform().setPosition({5, 1, 0});
  expectNear(child.transform().localPosition(), {0, 0, 0});
}

}  // namespace
}  // namespace tg
