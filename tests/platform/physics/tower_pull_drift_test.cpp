// Pulls as the computer opponent makes them leave the rest of the 18-floor tower where it
// stood, and the tower asleep again soon after each re-spawn; a block held by the hand
// and moved within the tower leaves the tower asleep and in place, yet anything else still
// moves it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "tests/platform/physics/tower_test_helpers.h"

namespace tg::testing {
namespace {

constexpr int kFloors = 18;

TEST(TowerPulls, OtherBlocksStayPutAndTheTowerSleepsSoonAfterEachRespawn) {
  TowerFixture f(kFloors);
  f.gameSeconds(1);
  std::map<GameObject*, Vec3> start;
  for (const TowerBlock& b : f.blocks()) start[b.object] = b.object->transform().position();
  std::set<GameObject*> pulled;
  std::mt19937 rng(7);
  for (int n = 0; n < 4; ++n) {
    const std::vector<size_t> choice = f.pullable();
    ASSERT_FALSE(choice.empty());
    GameObject& o = *f.blocks()[choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(rng)]].object;
    pulled.insert(&o);
    std::map<GameObject*, Vec3> before;
    for (const TowerBlock& b : f.blocks())
      if (b.object != &o) before[b.object] = b.object->transform().position();
    ASSERT_TRUE(f.pull(o)) << "pull " << n;
    EXPECT_TRUE(f.test().until([&] { return f.test().world().stats().awakeBodies == 0; }, 2.0 / kTowerTimeScale))
        << "pull " << n << ": asleep within 2 game seconds of the re-spawn";
    float worst = 0;
    for (auto& [b, p] : before)
      if (!b->isBeingDestroyed()) worst = std::max(worst, glm::length(b->transform().position() - p));
    EXPECT_LT(worst, 0.03f) << "pull " << n << ": the largest movement of another block";
  }
  float never = 0;
  for (auto& [b, p] : start)
    if (!pulled.count(b)) never = std::max(never, glm::length(b->transform().position() - p));
  EXPECT_LT(never, 0.05f) << "blocks never pulled, over all the pulls";
}

TEST(TowerHeldBlock, MovedWithinTheTowerLeavesTheRestAsleepAndInPlace) {
  TowerFixture f(kFloors);
  f.gameSeconds(2);
  ASSERT_EQ(f.test().world().stats().awakeBodies, 0);
  GameObject& held = f.block(4, 2);
  const Vec3 from = held.transform().position();
  const Vec3 along = held.transform().right();
  std::map<GameObject*, Vec3> before;
  for (const TowerBlock& b : f.blocks()) before[b.object] = b.object->transform().position();
  auto* rb = held.get<RigidBody>();
  rb->setHeld(true);
  rb->setVelocity({0, 0, 0});
  int frames = 0, awakeLater = 0;
  // Back and forth within half a unit, at 1 unit per real second, for 10 game seconds.
  f.test().until(
      [&] {
        const float s = std::fmod(float(frames++) / 60, 2.0f);
        held.transform().setPosition(from + along * (s < 1 ? s - 0.5f : 1.5f - s));
        rb->setVelocity({0, 0, 0});
        if (frames > 60) awakeLater = std::max(awakeLater, f.test().world().stats().awakeBodies);
        return false;
      },
      10 / kTowerTimeScale);
  EXPECT_EQ(awakeLater, 1) << "only the held block stays awake";
  EXPECT_GT(f.test().world().openContactsOf(held), 0) << "its contacts are still reported";
  float worst = 0;
  for (auto& [b, p] : before)
    if (b != &held) worst = std::max(worst, glm::length(b->transform().position() - p));
  EXPECT_LT(worst, 0.01f);
  // Anything else that touches the world wakes the tower, held block or not.
  GameObject& top = f.top();
  const Vec3 topBefore = top.transform().position();
  top.get<RigidBody>()->addImpulse({0, 3, 0});
  f.test().frames(3);
  EXPECT_GT(top.transform().position().y, topBefore.y + 0.05f) << "the top block was thrown up";
  rb->setHeld(false);
  f.test().frames(2);
  EXPECT_GT(f.test().world().stats().awakeBodies, 1) << "the release wakes what it touches";
}

}  // namespace
}  // namespace tg::testing
