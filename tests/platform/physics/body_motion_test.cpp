// What a body does under teleports, velocity writes, frozen rotation, gravity switches and
// sleeping, with the real world step.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

TEST(PhysicsBodies, TeleportKeepsVelocity) {
  PhysicsTestScene t;
  PhysicsSettings undamped;
  undamped.linearDampingPerSecond = 0;
  t.world().configure(undamped);
  RigidBodySettings floating;
  floating.useGravity = false;
  GameObject& box = t.box("Box", {0, 5, 0}, {1, 1, 1}, floating);
  t.start();
  box.get<RigidBody>()->setVelocity({2, 0, 0});
  t.frames(6);
  box.transform().setPosition({10, 5, 3});
  t.frames(30);  // half a second
  const Vec3 v = box.get<RigidBody>()->velocity();
  EXPECT_NEAR(v.x, 2.0f, 0.05f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(box.transform().position().x, 11.0f, 0.05f) << "moved on from where it was put";
  EXPECT_NEAR(box.transform().position().z, 3.0f, 1e-4f);
}

TEST(PhysicsBodies, FrozenRotationHoldsOrientationWhenPushed) {
  for (bool frozen : {true, false}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    PhysicsTestScene t;
    t.ground();
    RigidBodySettings tall;
    tall.freezeRotation = frozen;
    GameObject& post = t.box("Post", {0, 1.5f, 0}, {0.5f, 3, 0.5f}, tall);
    // A heavy box flies into the post's top, well above its centre.
    RigidBodySettings ram;
    ram.useGravity = false;
    ram.massKilograms = 5;
    GameObject& hammer = t.box("Hammer", {-3, 2.7f, 0}, {0.5f, 0.5f, 0.5f}, ram);
    t.start();
    hammer.get<RigidBody>()->setVelocity({6, 0, 0});
    t.seconds(1.5);
    const float turned = glm::degrees(glm::angle(post.transform().rotation()));
    if (frozen) {
      EXPECT_LT(turned, 0.01f);
      EXPECT_GT(post.transform().position().x, 0.1f) << "the push still moved it";
    } else {
      EXPECT_GT(turned, 10.0f) << "an unfrozen post tips over";
    }
  }
}

TEST(PhysicsBodies, GravitySwitchAndKinematicPlacement) {
  PhysicsTestScene t;
  RigidBodySettings off;
  off.useGravity = false;
  GameObject& floating = t.box("Floating", {0, 5, 0}, {1, 1, 1}, off);
  RigidBodySettings kin;
  kin.kinematic = true;
  GameObject& kinematic = t.box("Kinematic", {5, 5, 0}, {1, 1, 1}, kin);
  t.seconds(1);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(kinematic.transform().position().y, 5.0f);
  floating.get<RigidBody>()->setUseGravity(true);
  t.seconds(0.5);
  EXPECT_LT(floating.transform().position().y, 4.0f);
}

TEST(PhysicsBodies, SleepsAtRestAndWakesWhenTouchedMovedOrPushed) {
  enum class Wake { Touched, Moved, Pushed, VelocitySet };
  for (Wake how : {Wake::Touched, Wake::Moved, Wake::Pushed, Wake::VelocitySet}) {
    SCOPED_TRACE(int(how));
    PhysicsTestScene t;
    t.ground();
    GameObject& box = t.box("Box", {0, 0.5f, 0});
    RigidBodySettings held;
    held.useGravity = false;
    GameObject& dropper = t.box("Dropper", {0, 4, 0}, {1, 1, 1}, held);
    t.seconds(1.5);
    ASSERT_TRUE(box.get<RigidBody>()->isSleeping());
    switch (how) {
      case Wake::Touched: dropper.get<RigidBody>()->setVelocity({0, -6, 0}); break;
      case Wake::Moved: box.transform().setPosition({0, 0.6f, 0}); break;
      case Wake::Pushed: box.get<RigidBody>()->addImpulse({3, 0, 0}); break;
      case Wake::VelocitySet: box.get<RigidBody>()->setVelocity({0, 0, 2}); break;
    }
    ASSERT_TRUE(t.until([&] { return !box.get<RigidBody>()->isSleeping(); }, 1.0));
    if (how == Wake::Pushed) {
      t.frames(4);
      EXPECT_GT(box.transform().position().x, 0.05f);
    }
  }
}

TEST(PhysicsBodies, IdleWorldDoesNotStep) {
  PhysicsTestScene t;
  t.ground();
  for (int i = 0; i < 5; ++i) t.box("Box" + std::to_string(i), {float(i) * 2, 0.5f, 0});
  t.seconds(2);
  const PhysicsStats before = t.world().stats();
  EXPECT_EQ(before.awakeBodies, 0);
  t.seconds(2);
  const PhysicsStats after = t.world().stats();
  EXPECT_GT(after.ticks, before.ticks);
  EXPECT_EQ(after.worldSteps, before.worldSteps) << "nothing moves, nothing to compute";
}

// A kinematic body never sleeps, but once it stands still a step changes nothing: the world
// idles, its contacts stay open and its speed is nil, until it is moved again or touches a
// dynamic body, which a step would wake.
TEST(PhysicsBodies, AKinematicBodyStandingStillLetsTheWorldIdle) {
  PhysicsTestScene t;
  t.ground();
  GameObject& ball = t.scene().create("Ball");
  ball.transform().setPosition({0, 0.45f, 0});
  ball.add<SphereCollider>();
  RigidBodySettings kinematic;
  kinematic.kinematic = true;
  kinematic.useGravity = false;
  ball.add<RigidBody>(kinematic);
  auto contacts = ball.add<ContactCounter>().tally;
  auto slide = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      ball.transform().translate({2.0f / 60.0f, 0, 0});
      t.frames(1);
    }
  };
  slide(30);
  t.frames(3);
  ASSERT_EQ(contacts->open, 1) << "on the ground";
  const PhysicsStats still = t.world().stats();
  t.seconds(1);
  EXPECT_EQ(t.world().stats().worldSteps, still.worldSteps) << "standing still, nothing to compute";
  EXPECT_EQ(t.world().stats().idleTicks, still.idleTicks + (t.world().stats().ticks - still.ticks));
  EXPECT_EQ(contacts->open, 1);
  EXPECT_EQ(contacts->ends, 0);
  EXPECT_EQ(ball.get<RigidBody>()->velocity(), Vec3(0, 0, 0));

  slide(1);
  EXPECT_GT(t.world().stats().worldSteps, still.worldSteps) << "moved again";

  // A dynamic box beside it, put to sleep by game code: the next tick wakes it, as every
  // step over an awake kinematic body wakes what shares a manifold with it.
  GameObject& box = t.box("Box", {1.4f, 0.5f, 0});
  t.seconds(1);
  box.get<RigidBody>()->sleep();
  ASSERT_TRUE(box.get<RigidBody>()->isSleeping());
  t.frames(3);
  EXPECT_FALSE(box.get<RigidBody>()->isSleeping()) << "woken by the kinematic body it touches";
}

// The world looks at placements only when some placement of the scene changed: one made
// to a sleeping body directly, or through its parent, after a long idle spell, is a teleport.
TEST(PhysicsBodies, APlacementAfterAnIdleSpellIsTakenOverDirectlyOrThroughTheParent) {
  for (bool throughParent : {false, true}) {
    SCOPED_TRACE(throughParent ? "through the parent" : "directly");
    PhysicsTestScene t;
    t.ground();
    GameObject& holder = t.scene().create("Holder");
    GameObject& box = t.box("Box", {0, 0.5f, 0});
    box.transform().setParent(&holder);
    t.seconds(2);
    ASSERT_TRUE(box.get<RigidBody>()->isSleeping());
    const uint64_t steps = t.world().stats().worldSteps;
    t.seconds(1);
    ASSERT_EQ(t.world().stats().worldSteps, steps);
    if (throughParent) holder.transform().setPosition({3, 2, 0});
    else box.transform().setPosition({3, 2.5f, 0});
    t.frames(2);
    EXPECT_FALSE(box.get<RigidBody>()->isSleeping()) << "teleported, so woken";
    t.seconds(2);
    EXPECT_NEAR(box.transform().position().x, 3, 0.05f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "fell from where it was put";
  }
}

TEST(PhysicsBodies, BadPlacementsAndSizesAreSurvived) {
  PhysicsTestScene t;
  t.ground();
  GameObject& box = t.box("Box", {0, 3, 0}, {0, -2, 1});  // zero and negative scale
  GameObject& mass = t.box("Massless", {3, 3, 0}, {1, 1, 1}, RigidBodySettings{-1, false, true, false});
  t.seconds(0.5);
  box.transform().setPosition({std::nanf(""), 0, 0});
  mass.get<RigidBody>()->setVelocity({INFINITY, 0, 0});
  t.seconds(1.5);
  EXPECT_TRUE(std::isfinite(mass.transform().position().x));
  EXPECT_NEAR(mass.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace tg::testing
