// The tower after a pull, on the real physics: it rocks on its floors' edges while its
// contacts settle, and the calm damping of a slowly rocking world ends that so it sleeps soon
// after the re-spawn; while a hand holds a block the plain damping applies, so the pull itself
// reaches the neighbours exactly as without it.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/platform/physics/tower_test_helpers.h"

namespace tg::testing {
namespace {

TEST(TowerSettling, TheTallestTowerSleepsWithinTwoGameSecondsOfEachRespawn) {
  TowerFixture f(26);
  EXPECT_TRUE(f.test().until([&] { return f.test().world().stats().awakeBodies == 0; }, 2 / kTowerTimeScale))
      << "the new tower asleep within 2 game seconds of its building";
  std::mt19937 rng(26026);
  for (int n = 0; n < 8; ++n) {
    const std::vector<size_t> choice = f.pullable();
    ASSERT_FALSE(choice.empty());
    GameObject& o = *f.blocks()[choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(rng)]].object;
    ASSERT_TRUE(f.pull(o)) << "pull " << n;
    const double spawned = f.gameTime();
    EXPECT_TRUE(f.test().until([&] { return f.test().world().stats().awakeBodies == 0; }, 2 / kTowerTimeScale))
        << "pull " << n << ": still awake " << f.gameTime() - spawned << " game s after the re-spawn";
  }
}

// Floor 5's middle block pulled straight out of the settled tower: the largest movement of
// another block while it is held, with the calm damping on (the default) and off. Both
// towers take their tuning anew just before the hand, so they start from the same state.
float neighbourMovementOfAPull(bool calmDamping) {
  TowerFixture f(18);
  f.gameSeconds(2);
  PhysicsSettings s = f.test().world().settings();
  if (!calmDamping) s.calmDampingPerSecond = 0;
  f.test().world().configure(s);
  GameObject& held = f.block(5, 2);
  std::map<GameObject*, Vec3> before;
  for (const TowerBlock& b : f.blocks())
    if (b.object != &held) before[b.object] = b.object->transform().position();
  auto* rb = held.get<RigidBody>();
  rb->setHeld(true);
  const Vec3 from = held.transform().position(), along = held.transform().right();
  float moved = 0, worst = 0;
  f.test().until(
      [&] {
        for (auto& [b, p] : before) worst = std::max(worst, glm::length(b->transform().position() - p));
        if (moved > 0.5f && f.test().world().openContactsOf(held) == 0) return true;
        moved += 1.0f / 60;
        rb->setHoldTarget(from + along * moved);
        return false;
      },
      6);
  return worst;
}

TEST(TowerSettling, AHeldBlockDragsItsNeighboursAsWithoutTheCalmDamping) {
  const float plain = neighbourMovementOfAPull(false);
  const float calm = neighbourMovementOfAPull(true);
  ASSERT_GT(plain, 0.03f) << "the pull's friction moves a neighbour";
  EXPECT_NEAR(calm, plain, 0.01f * plain) << "slow neighbours are not held back while the hand pulls";
}

}  // namespace
}  // namespace tg::testing
