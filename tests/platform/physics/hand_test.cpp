// The hand (RigidBody::setHeld / setHoldTarget) on small scenes with the real world step: the
// friction of a carried block reaches what rests on it, the block shoves what it is pushed
// into, and it follows its target no faster than the hand's top speed; let go, it rests.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

struct HandScene {
  PhysicsTestScene t;
  GameObject* carried = nullptr;
  RigidBody* hand = nullptr;
  explicit HandScene(double timeScale = 1) : t(timeScale) {
    t.ground().get<BoxCollider>()->setFriction(0.8f);
    carried = &t.box("Carried", {0, 0.25f, 0}, {3, 0.5f, 1});
    carried->get<BoxCollider>()->setFriction(0.8f);
    hand = carried->get<RigidBody>();
  }
  GameObject& box(const char* name, Vec3 at, Vec3 scale) {
    GameObject& b = t.box(name, at, scale);
    b.get<BoxCollider>()->setFriction(0.8f);
    return b;
  }
  // The finger from where the block is, `by` further, at `speed` units per real second.
  void move(Vec3 by, float speed) {
    const Vec3 from = hand->holdTarget();
    const float length = glm::length(by);
    for (float moved = 0; moved < length;) {
      moved = std::min(length, moved + speed / 60);
      hand->setHoldTarget(from + by * (moved / length));
      t.frames(1);
    }
  }
};

TEST(Hand, FrictionCarriesWhatRestsOnTheBlock) {
  HandScene s;
  GameObject& rider = s.box("Rider", {0, 0.75f, 0}, {1, 0.5f, 1});
  s.t.seconds(0.5);
  const Vec3 riderFrom = rider.transform().position();
  s.hand->setHeld(true);
  s.move({1, 0, 0}, 1);
  s.t.seconds(0.5);
  EXPECT_NEAR(s.carried->transform().position().x, 1, 0.02f) << "the block went where the finger did";
  EXPECT_GT(rider.transform().position().x - riderFrom.x, 0.5f) << "the block's friction took the rider along";
  EXPECT_NEAR(rider.transform().position().y, riderFrom.y, 0.02f) << "and it stayed on top";
}

TEST(Hand, PushesWhatItMeetsAndNothingPushesItBack) {
  HandScene s;
  GameObject& other = s.box("Other", {0, 0.25f, 1.5f}, {3, 0.5f, 1});
  s.t.seconds(0.5);
  s.hand->setHeld(true);
  s.move({0, 0, 1}, 1);  // 0.5 to touch, then 0.5 into the other block
  s.t.seconds(0.5);
  EXPECT_NEAR(s.carried->transform().position().z, 1, 0.02f) << "the hand is not pushed back";
  EXPECT_GT(other.transform().position().z, 1.9f) << "the other block was shoved out of the way";
  EXPECT_LT(glm::degrees(glm::angle(s.carried->transform().rotation())), 0.5f) << "the hand keeps its heading";
}

TEST(Hand, FollowsNoFasterThanItsTopSpeedAndRestsWhereItIsLetGo) {
  HandScene s(3.5);
  s.t.seconds(0.5);
  s.hand->setHeld(true);
  const Vec3 from = s.carried->transform().position();
  s.hand->setHoldTarget(from + Vec3(10, 0, 0));  // a finger that jumps far away
  s.t.frames(1);
  const float top = s.t.world().settings().handMaxSpeed;
  const double frame = s.t.scene().time().frameSeconds;
  const float moved = s.carried->transform().position().x - from.x;
  EXPECT_GT(moved, 0.0f);
  EXPECT_LE(moved, top * float(frame) * 1.05f) << "never faster than the hand's top speed";
  EXPECT_LT(moved, 1.0f) << "so it cannot jump through a block";
  s.t.seconds(10 / (top * 3.5) + 0.5);
  EXPECT_NEAR(s.carried->transform().position().x, from.x + 10, 0.01f) << "it gets there";
  EXPECT_NEAR(s.carried->transform().position().y, from.y, 0.01f) << "carried at its height";
  s.hand->setHeld(false);
  s.t.seconds(1);
  EXPECT_NEAR(s.carried->transform().position().x, from.x + 10, 0.01f) << "let go, it stays where the hand left it";
  EXPECT_TRUE(s.hand->isSleeping());
}

TEST(Hand, CarriesItsBlockOverAGapAtItsHeight) {
  HandScene s;
  s.t.seconds(0.5);
  s.hand->setHeld(true);
  const float y = s.carried->transform().position().y;
  // Off the ground's edge (the ground is 40 wide) and on for a second in the air.
  s.move({22, 0, 0}, 8);
  s.t.seconds(1);
  EXPECT_NEAR(s.carried->transform().position().y, y, 0.03f) << "the hand carries its weight";
  EXPECT_LT(glm::degrees(glm::angle(s.carried->transform().rotation())), 6.0f) << "and keeps it nearly level";
  s.hand->setHeld(false);
  s.t.seconds(1);
  EXPECT_LT(s.carried->transform().position().y, y - 2) << "let go in the air, it falls";
}

}  // namespace
}  // namespace tg::testing
