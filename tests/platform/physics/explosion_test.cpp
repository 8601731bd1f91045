// The explosion impulse: its formula, and blocks on the ground thrown by it.
#include <gtest/gtest.h>

#include "platform/physics/explosion_impulse.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

TEST(ExplosionImpulse, FallsOffLinearlyAndPushesFromBelowTheCentre) {
  struct Case {
    Vec3 body;
    float radius, lift;
    Vec3 expected;
  };
  const float k = 10;  // strength
  const Case cases[] = {
      {{0, 0, 0}, 5, 0, {0, k, 0}},                                    // at the centre: straight up, full
      {{4, 0, 0}, 5, 0, {k * 0.2f, 0, 0}},                             // 4/5 of the way: a fifth
      {{0, 0, 2.5f}, 5, 0, {0, 0, k * 0.5f}},
      {{3, 0, 0}, 5, 3, Vec3(1, 1, 0) / std::sqrt(2.0f) * (k * 0.4f)}, // aimed from 3 below
      {{0, 0, 5}, 5, 3, {0, 0, 0}},                                    // at the radius: nothing
      {{0, 9, 0}, 5, 3, {0, 0, 0}},
      {{1, 0, 0}, 0, 3, {0, 0, 0}},                                    // no radius, no blast
  };
  for (const Case& c : cases) {
    const Vec3 j = explosionImpulse(k, {0, 0, 0}, c.radius, c.lift, c.body);
    EXPECT_NEAR(j.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(j.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(j.z, c.expected.z, 1e-4f);
  }
}

TEST(ExplosionImpulse, ThrowsNearbyBlocksUpAndAwayAndLeavesFarOnesAlone) {
  PhysicsTestScene t;
  t.ground();
  RigidBodySettings light;
  light.massKilograms = 0.5f;
  GameObject& nearEast = t.box("NearEast", {1.5f, 0.5f, 0}, {1, 1, 1}, light);
  GameObject& nearNorth = t.box("NearNorth", {0, 0.5f, 2}, {1, 1, 1}, light);
  GameObject& far = t.box("Far", {7, 0.5f, 0}, {1, 1, 1}, light);
  t.seconds(1.5);
  ASSERT_TRUE(far.get<RigidBody>()->isSleeping());
  const Vec3 farBefore = far.transform().position();
  for (GameObject* o : t.world().overlapSphereObjects({0, 0, 0}, 6))
    if (auto* rb = o->get<RigidBody>()) rb->addExplosionImpulse(8, {0, 0, 0}, 6, 3);
  const Vec3 east = nearEast.get<RigidBody>()->velocity();
  const Vec3 north = nearNorth.get<RigidBody>()->velocity();
  EXPECT_GT(east.y, 1.0f);
  EXPECT_GT(east.x, 1.0f);
  EXPECT_GT(north.y, 1.0f);
  EXPECT_GT(north.z, 1.0f);
  // Δv = impulse / mass: 8 * (1 - d/6) / 0.5 along the aimed direction.
  const float d = glm::length(Vec3(1.5f, 0.5f, 0));
  EXPECT_NEAR(glm::length(east), 16 * (1 - d / 6), 0.01f);
  t.seconds(0.5);
  EXPECT_GT(nearEast.transform().position().y, 1.0f);
  EXPECT_EQ(far.transform().position(), farBefore);
  EXPECT_TRUE(far.get<RigidBody>()->isSleeping());
}

}  // namespace
}  // namespace tg::testing
