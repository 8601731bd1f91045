// The tower game's tower on the real physics: it stands still when left alone, lets a block
// be pushed out as the computer opponent does, and still falls when it should.
#include <gtest/gtest.h>

#include "scenes/demo/demo_tower.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

// Builds a tower of three-block floors in a scene where 3.5 game seconds pass per real second,
// disturbs it, and judges the outcome by block positions, sleeping bodies and a tally of contacts
// on the ground. Each test calls build first, since that fills the tower, the tally and the
// starting positions the rest relies on. Blocks are found by index, floor * 3 + place, both
// counted from 0. Waits are given in real seconds, so game durations are divided by the scale.
constexpr double kTowerTimeScale = 3.5;

// Pairs the two lists by index, so whatever is erased from one must be erased from the other. Null
// blocks and those being destroyed are skipped.
float maxDrift(const std::vector<GameObject*>& blocks, const std::vector<Vec3>& from) {
  float m = 0;
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i] && !blocks[i]->isBeingDestroyed())
      m = std::max(m, glm::length(blocks[i]->transform().position() - from[i]));
  return m;
}

std::vector<Vec3> positions(const std::vector<GameObject*>& blocks) {
  std::vector<Vec3> out;
  for (GameObject* b : blocks) out.push_back(b->transform().position());
  return out;
}

// Starts at entry fromFloor * 3, so floor 2 means entry 6; erasing earlier entries shifts which
// block that is. With no block left it returns 1e9, which fails an upper-bound check instead of
// passing it.
float lowestAboveFloor(const std::vector<GameObject*>& blocks, int fromFloor) {
  float low = 1e9f;
  for (size_t i = size_t(fromFloor) * 3; i < blocks.size(); ++i)
    if (!blocks[i]->isBeingDestroyed()) low = std::min(low, blocks[i]->transform().position().y);
  return low;
}

class TowerScene : public ::testing::Test {
 protected:
  void build(int floors) {
    DemoTowerSettings s;
    s.floors = floors;
    tower = buildDemoTower(t.scene(), s);
    // The counter goes on before the scene starts, so the ground floor's own three contacts are in
    // the tally.
    groundCount = tower.ground->add<ContactCounter>().tally;
    start = positions(tower.blocks);
    t.start();
  }
  // Pushes a block out along its own x axis at 5 units per game second until it touches
  // nothing, as the computer opponent does, then lets it fall.
  void pushOut(GameObject& block, bool gravityOff = true) {
    auto* rb = block.get<RigidBody>();
    rb->setUseGravity(!gravityOff);
    rb->setFreezeRotation(true);
    ASSERT_TRUE(t.until(
        [&] {
          // Contacts are checked before the move, so a block that is already free is not shifted
          // any further.
          if (t.world().openContactsOf(block) == 0) return true;
          block.transform().setPosition(block.transform().position() +
                                        block.transform().right() * float(t.scene().time().frameSeconds) * 5.0f);
          return false;
        },
        5));
    rb->setFreezeRotation(false);
    rb->setUseGravity(true);
  }
  PhysicsTestScene t{kTowerTimeScale};
  DemoTower tower;
  std::shared_ptr<ContactTally> groundCount;
  std::vector<Vec3> start;
};

TEST_F(TowerScene, TallTowerRestsStillAndFallsAsleep) {
  build(26);
  // Recomputed at each call, so the value checked is the one from the last call; the high start
  // keeps an unrun loop from passing as calm.
  float summed = 1e9f;
  t.until(
      [&] {
        summed = 0;
        for (GameObject* b : tower.blocks) summed += glm::length(b->get<RigidBody>()->velocity());
        return t.scene().time().gameSeconds >= 1.0;
      },
      2);
  EXPECT_LT(summed, 0.05f) << "calm within a game second";
  t.seconds(30 / kTowerTimeScale);
  EXPECT_LT(maxDrift(tower.blocks, start), 0.01f);
  EXPECT_EQ(t.world().stats().awakeBodies, 0);
  EXPECT_EQ(groundCount->begins, 3) << "only the ground floor touches the ground";
}

TEST_F(TowerScene, BlockPushedOutAsTheComputerDoesLeavesTheRestInPlace) {
  build(12);
  t.seconds(1);
  const std::vector<Vec3> before = positions(tower.blocks);
  GameObject& block = *tower.blocks[3 * 4 + 1];  // the middle block of floor 4
  pushOut(block);
  block.get<BoxCollider>()->setEnabled(false);  // freed: it falls through everything
  t.seconds(3);
  std::vector<GameObject*> others = tower.blocks;
  std::vector<Vec3> from = before;
  // Entry 13 is 3 * 4 + 1, the pushed block; left in, its fall would swamp the drift of the
  // others.
  others.erase(others.begin() + 13);
  from.erase(from.begin() + 13);
  EXPECT_LT(maxDrift(others, from), 0.1f);
  EXPECT_LT(block.transform().position().y, -5.0f);
  EXPECT_EQ(groundCount->begins, 3) << "only the ground floor's three blocks";
}

TEST_F(TowerScene, BlockPushedOffTheTopFloorDropsToTheGround) {
  build(10);
  t.seconds(1);
  GameObject& top = *tower.blocks[3 * 9];
  // Taken after the tower has settled, so the wait below ends only on a new contact with the
  // ground.
  const int groundFloorContacts = groundCount->begins;
  pushOut(top, /*gravityOff=*/false);  // pushed as a player drags: gravity stays on
  ASSERT_TRUE(t.until([&] { return groundCount->begins > groundFloorContacts; }, 3));
  EXPECT_LT(top.transform().position().y, 0.5f);
}

TEST_F(TowerScene, LowFloorWithoutItsMiddleAndOneSideTopples) {
  build(12);
  t.seconds(1.5);
  ASSERT_EQ(t.world().stats().awakeBodies, 0) << "asleep before the blocks go";
  t.scene().destroy(tower.blocks[3 * 1 + 1]);  // floor 1: the middle
  t.scene().destroy(tower.blocks[3 * 1 + 2]);  // and one side
  const float topBefore = tower.blocks.back()->transform().position().y;
  t.frames(1);
  // Entries 4 and 5 are the two destroyed blocks; they leave the list so that the later height
  // scan does not touch them.
  tower.blocks.erase(tower.blocks.begin() + 4, tower.blocks.begin() + 6);
  EXPECT_TRUE(t.until([&] { return tower.blocks.back()->transform().position().y < topBefore - 2; }, 4))
      << "the top came down within seconds";
  t.seconds(3);
  EXPECT_LT(lowestAboveFloor(tower.blocks, 2), 0.5f) << "blocks from above reached the ground";
}

TEST_F(TowerScene, ExplosionUnderTheTowerThrowsBlocksToTheGround) {
  build(12);
  t.seconds(1.5);
  const Vec3 centre{1, 0, 1};
  int thrown = 0;
  // The overlap can return the ground as well, so the tag and the body are both checked before the
  // impulse.
  for (GameObject* o : t.world().overlapSphereObjects(centre, 4))
    if (o->compareTag("block"))
      if (auto* rb = o->get<RigidBody>()) {
        rb->addExplosionImpulse(12, centre, 4, 3);
        ++thrown;
      }
  EXPECT_GT(thrown, 10);
  t.seconds(3);
  EXPECT_LT(lowestAboveFloor(tower.blocks, 1), 0.5f);
  EXPECT_GT(groundCount->begins, 3);
  EXPECT_EQ(groundCount->lowest, 0);
}

}  // namespace
}  // namespace tg::testing
