// Pulls as the computer opponent makes them, by the hand, on the 18-floor tower: the rest of
// the tower stays nearly where it stood and is asleep again soon after each re-spawn; the
// friction of a pulled block reaches its neighbours; a pause of the hand changes nothing; a
// long press shoves nothing beyond its floor.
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
    // The pulled block's friction sets the tower swaying a little (a hand that placed it
    // and zeroed its speed moved nothing, and the tower slept within 2 game seconds).
    EXPECT_TRUE(f.test().until([&] { return f.test().world().stats().awakeBodies == 0; }, 6.0 / kTowerTimeScale))
        << "pull " << n << ": asleep within 6 game seconds of the re-spawn";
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

// Floor 5's middle block pulled straight out by the hand at 1 unit per real second: the
// friction of its slide reaches the floors it touches (with a hand that placed the block
// and zeroed its speed, nothing else moved), yet the full floor holds the tower.
TEST(TowerHand, FrictionOfAPulledBlockReachesItsNeighboursAndTheTowerStands) {
  TowerFixture f(kFloors);
  f.gameSeconds(2);
  GameObject& held = f.block(5, 2);
  std::map<GameObject*, Vec3> before;
  for (const TowerBlock& b : f.blocks()) before[b.object] = b.object->transform().position();
  float worst = 0;
  const Vec3 along = held.transform().right();
  auto* rb = held.get<RigidBody>();
  rb->setHeld(true);
  const Vec3 from = held.transform().position();
  float moved = 0;
  const bool freed = f.test().until(
      [&] {
        for (auto& [b, p] : before)
          if (b != &held) worst = std::max(worst, glm::length(b->transform().position() - p));
        if (moved > 0.5f && f.test().world().openContactsOf(held) == 0) return true;
        moved += 1.0f / 60;
        rb->setHoldTarget(from + along * moved);
        return false;
      },
      6);
  ASSERT_TRUE(freed);
  EXPECT_GT(worst, 0.03f) << "its friction moved a neighbour";
  EXPECT_LT(worst, 0.5f) << "but did not drag the tower along";
  rb->setHeld(false);
  f.remove(held);
  f.gameSeconds(5);
  float fallen = 0;
  for (auto& [b, p] : before)
    if (b != &held) fallen = std::max(fallen, p.y - b->transform().position().y);
  EXPECT_LT(fallen, 0.1f) << "nothing came down";
}

// A side block pressed into the middle block, the hand still long enough for the tower to
// fall asleep, then pushed on: the middle block is shoved as far as without the pause (a
// tower kept still around the hand would stop it like a wall).
TEST(TowerHand, APauseDoesNotTurnTheTowerIntoAWall) {
  for (double pause : {0.0, 3.0}) {
    SCOPED_TRACE(pause);
    TowerFixture f(kFloors);
    f.gameSeconds(2);
    GameObject& held = f.block(5, 1);
    GameObject& middle = f.block(5, 2);
    Vec3 towards = middle.transform().position() - held.transform().position();
    towards.y = 0;
    towards = glm::normalize(towards);
    const Vec3 middleFrom = middle.transform().position();
    const Vec3 start = held.transform().position();
    const float gap = 0.02f;  // between a floor's blocks
    f.carry(held, start + towards * (gap + 0.05f), 1);
    f.test().seconds(pause);
    if (pause > 0) {
      EXPECT_EQ(f.test().world().stats().awakeBodies, 0) << "the tower fell asleep around the hand";
    }
    f.carry(held, start + towards * (gap + 0.5f), 1);
    f.test().seconds(1);
    EXPECT_GT(glm::length(middle.transform().position() - middleFrom), 0.3f) << "the push reached the middle block";
    held.get<RigidBody>()->setHeld(false);
  }
}

// A side block low in the tallest tower pressed 0.1 into the middle block and held there: a
// finger cannot shove a floor that twenty floors load, so the floors above stay where they
// stood (a hand of any strength pushed the whole floor and the tower above rode along by
// 0.11), the tower falls asleep under the pressing hand, and nothing creeps once it lets go.
TEST(TowerHand, ALongPressMovesNothingBeyondThePressedFloorAndNothingCreepsAfter) {
  TowerFixture f(26);
  f.gameSeconds(2);
  GameObject& held = f.block(5, 1);
  Vec3 towards = f.block(5, 2).transform().position() - held.transform().position();
  towards.y = 0;
  towards = glm::normalize(towards);
  std::map<GameObject*, Vec3> before;
  for (const TowerBlock& b : f.blocks())
    if (b.floor != 5) before[b.object] = b.object->transform().position();
  float worst = 0;
  auto track = [&] {
    for (auto& [b, p] : before) worst = std::max(worst, glm::length(b->transform().position() - p));
    return false;
  };
  const float gap = 0.02f;
  f.carry(held, held.transform().position() + towards * (gap + 0.1f), 1);
  f.test().until(track, 20 / kTowerTimeScale);
  EXPECT_LT(worst, 0.06f) << "the largest movement of a block of another floor while pressed";
  EXPECT_EQ(f.test().world().stats().awakeBodies, 0) << "the tower fell asleep under the pressing hand";
  held.get<RigidBody>()->setHeld(false);
  f.gameSeconds(5);
  std::map<GameObject*, Vec3> released;
  for (const TowerBlock& b : f.blocks()) released[b.object] = b.object->transform().position();
  f.gameSeconds(20);
  float creep = 0;
  for (auto& [b, p] : released) creep = std::max(creep, glm::length(b->transform().position() - p));
  EXPECT_LT(creep, 0.005f) << "movement over 20 game seconds after the release";
}

}  // namespace
}  // namespace tg::testing
