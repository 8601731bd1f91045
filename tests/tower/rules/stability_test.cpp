// The stability measures: the summed and mean speed of the blocks standing in the tower,
// the advice shown above the threshold, and the drift test of a block.
#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

using Stability = TowerRigTest;

TEST_F(Stability, AnEmptyTowerMeasuresNothing) {
  build();
  gc->allBlocks.clear();
  EXPECT_EQ(gc->currentInstability(), 0);
  EXPECT_EQ(gc->currentInstabilityAvg(), 0);
  EXPECT_FALSE(gc->isBalancing());
}

TEST_F(Stability, ARestingTowerHidesTheAdviceAndMovingBlocksCountUnlessOnTheirWay) {
  build();
  GameObject& advice = scene().create("Advice");
  gc->unstableAdvice = ObjectRef(&advice);
  gc->InitNewGame();
  frames(30);
  EXPECT_LT(gc->currentInstability(), 0.01f);
  EXPECT_FALSE(advice.activeSelf());

  // Measured between frames, so the speeds are exactly what was set.
  for (const ObjectRef& r : gc->allBlocks) r->get<RigidBody>()->setVelocity({0, 0, 0});
  block(0)->get<RigidBody>()->setVelocity({0, 3.5f, 0});
  EXPECT_FLOAT_EQ(gc->currentInstability(), 3.5f);
  EXPECT_FLOAT_EQ(gc->currentInstabilityAvg(), 3.5f / 36);
  gc->CheckStability();
  EXPECT_FALSE(advice.activeSelf()) << "exactly at the threshold";
  block(1)->get<RigidBody>()->setVelocity({0, 0, 0.01f});
  gc->CheckStability();
  EXPECT_TRUE(advice.activeSelf()) << "just above it";

  // The held, the fading and the just let go add nothing, however fast they move.
  bcOf(block(2)).pickedUp = true;
  bcOf(block(3)).falling = true;
  bcOf(block(4)).fallingWrong = true;
  for (int i = 2; i <= 4; ++i) block(size_t(i))->get<RigidBody>()->setVelocity({40, 0, 0});
  EXPECT_NEAR(gc->currentInstability(), 3.51f, 1e-4);
  EXPECT_NEAR(gc->currentInstabilityAvg(), 3.51f / 33, 1e-5);
}

TEST_F(Stability, ABlockBalancesOnlyBeyondItsMaximumDistance) {
  build();
  frames(2);
  GameObject* b = block(3 * 5);
  const Vec3 from = bcOf(b).originalPosition();
  b->transform().setPosition(from + Vec3{2, 0, 0});
  EXPECT_FALSE(bcOf(b).isBalancing());
  EXPECT_FALSE(gc->isBalancing());
  b->transform().setPosition(from + Vec3{2.01f, 0, 0});
  EXPECT_TRUE(bcOf(b).isBalancing());
  EXPECT_TRUE(gc->isBalancing());
}

}  // namespace
}  // namespace tg::testing
