// What must fall does fall, on the 18-floor tower at the tower's time scale: a floor left
// with one side block, a block tipping over its base edge at the speed a rigid body would,
// the top floor knocked off by a sideways push at the speed the plain engine needs, a held
// block dragged out from under a floor that then has too little support, and (26 floors)
// floor 15's middle block dragged out once its side blocks are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/platform/physics/tower_test_helpers.h"

namespace tg::testing {
namespace {

constexpr int kFloors = 18;
// The speed from which the plain engine, stepped directly with our tuning and the same
// friction combination set explicitly, knocks all three top-floor blocks of this tower off
// (bench_physics_tower --only mustfall).
constexpr float kDirectKnockOffSpeed = 6.63f;

// Game seconds until the top block has come down 2 units, at most `within`; -1 if not.
double topComesDown(TowerFixture& f, double within) {
  const float from = f.top().transform().position().y;
  const double start = f.gameTime();
  const bool fell = f.test().until([&] { return f.top().transform().position().y < from - 2; },
                                   within / kTowerTimeScale);
  return fell ? f.gameTime() - start : -1;
}

// All three top-floor blocks given `speed` along the line they stand in: how many end off.
int topFloorKnockedOff(float speed) {
  TowerFixture f(kFloors);
  f.gameSeconds(1);
  GameObject* top[3] = {&f.block(kFloors - 1, 1), &f.block(kFloors - 1, 2), &f.block(kFloors - 1, 3)};
  const Vec3 along = glm::normalize(top[2]->transform().position() - top[0]->transform().position());
  const float y = top[0]->transform().position().y;
  for (GameObject* b : top) b->get<RigidBody>()->setVelocity(along * speed);
  f.gameSeconds(3);
  int off = 0;
  for (GameObject* b : top) off += b->transform().position().y < y - 0.25f ? 1 : 0;
  return off;
}

struct MustFallCase {
  const char* name;
  std::function<void()> run;
};
void PrintTo(const MustFallCase& c, std::ostream* os) { *os << c.name; }

const MustFallCase kCases[] = {
    {"FloorLeftWithOneSideBlock",
     [] {
       TowerFixture f(kFloors);
       f.gameSeconds(1);
       f.remove(f.block(5, 2));
       f.remove(f.block(5, 3));
       const double t = topComesDown(f, 5);
       EXPECT_GE(t, 0) << "the tower above floor 5 came down within 5 game seconds";
     }},
    {"TipOverTheBaseEdgeAtTheRigidBodySpeed",
     [] {
       // A block stood on its end and leaning 12 degrees, past its balance at 9.5.
       PhysicsTestScene t(kTowerTimeScale);
       GameObject& ground = t.ground();
       ground.get<BoxCollider>()->setFriction(0.8f);
       const float h = 3, a = 0.5f, lean0 = glm::radians(12.0f);
       const float r = 0.5f * std::sqrt(h * h + a * a);
       const float offset = std::atan2(0.5f * a, 0.5f * h);
       const float inertiaPerMass = (h * h + a * a) / 3;  // about the base edge
       GameObject& b = t.box("Block", {0, r * std::cos(lean0 + offset) + 0.001f, 0}, {h, a, 1});
       b.transform().setRotation(quatFromEulerDegrees({0, 0, 90 + 12.0f}));
       b.get<BoxCollider>()->setFriction(0.8f);
       const float y0 = b.transform().position().y;
       const bool leant = t.until(
           [&] {
             const float y = b.transform().position().y;
             return std::acos(std::clamp(y / r, -1.0f, 1.0f)) - offset >= glm::radians(45.0f);
           },
           3);
       ASSERT_TRUE(leant) << "it tipped past 45 degrees within 3 real seconds";
       const float estimate = r * std::sqrt(2 * 9.81f * (y0 - b.transform().position().y) / inertiaPerMass);
       EXPECT_NEAR(glm::length(b.get<RigidBody>()->velocity()), estimate, 0.1f * estimate);
     }},
    {"TopFloorStaysWhenPushedBelowThePlainEngineSpeed",
     [] { EXPECT_LT(topFloorKnockedOff(0.85f * kDirectKnockOffSpeed), 3); }},
    {"TopFloorFallsWhenPushedAboveThePlainEngineSpeed",
     [] { EXPECT_EQ(topFloorKnockedOff(1.15f * kDirectKnockOffSpeed), 3); }},
    {"HeldMiddleDraggedOutFromAFloorWithOneSide",
     [] {
       TowerFixture f(kFloors);
       f.remove(f.block(5, 3));
       f.gameSeconds(2);
       ASSERT_TRUE(f.test().world().stats().awakeBodies == 0) << "a middle and one side hold the tower up";
       GameObject& held = f.block(5, 2);
       auto* rb = held.get<RigidBody>();
       rb->setHeld(true);
       const Vec3 from = held.transform().position();
       const Vec3 along = held.transform().right();
       const float topFrom = f.top().transform().position().y;
       float moved = 0;
       int awake = 0;
       // The hand at 3 units per real second along the block's length, until it is free.
       const bool freed = f.test().until(
           [&] {
             awake = std::max(awake, f.test().world().stats().awakeBodies);
             if (moved > 0.5f && f.test().world().openContactsOf(held) == 0) return true;
             moved += 3.0f / 60;
             rb->setHoldTarget(from + along * moved);
             return false;
           },
           6);
       ASSERT_TRUE(freed);
       EXPECT_GT(awake, 1) << "the tower woke when the held block left a block it carried";
       rb->setHeld(false);
       // Dragged by the block's friction, the floor above may already be on its way down.
       f.gameSeconds(5);
       EXPECT_LT(f.top().transform().position().y, topFrom - 2) << "the tower came down once the middle was gone";
     }},
    {"MiddleDraggedOutOfAFloorWithoutItsSides",
     [] {
       // Balanced on floor 15's middle block alone, the floor above goes down with it.
       TowerFixture f(26);
       f.gameSeconds(2);
       f.remove(f.block(15, 1));
       f.remove(f.block(15, 3));
       f.gameSeconds(3);
       std::vector<std::pair<GameObject*, float>> heights;
       for (const TowerBlock& b : f.blocks()) heights.emplace_back(b.object, b.object->transform().position().y);
       GameObject& middle = f.block(15, 2);
       ASSERT_LT(f.test().world().stats().awakeBodies, 1) << "it stood on the middle block";
       f.carry(middle, middle.transform().position() + middle.transform().right() * 4.0f, 1);
       middle.get<RigidBody>()->setHeld(false);
       f.gameSeconds(10);
       int off = 0;
       for (auto& [b, y] : heights)
         if (b != &middle && b->transform().position().y < y - 0.25f) ++off;
       EXPECT_GE(off, 20) << "blocks off the tower";
     }},
};

class MustFall : public ::testing::TestWithParam<MustFallCase> {};

TEST_P(MustFall, Falls) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Tower, MustFall, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MustFallCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg::testing
