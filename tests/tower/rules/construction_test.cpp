// Building the tower: where every block goes, how the floors' orientation carries over from
// one build to the next, and which floors may be pulled before and after re-spawns.
#include <cmath>

#include "tests/tower/rules/tower_fixture.h"
#include "tower/game_config.h"

namespace tg::testing {
namespace {

using Construction = TowerRigTest;

// Degrees about the vertical axis. The callers compare by plain difference with 0 or 90, so a
// block turned to -90 would fail although it fills the same space.
float yaw(const GameObject* b) { return eulerDegreesFromQuat(b->transform().rotation()).y; }

// Block k of floor f, as laid out for the floor's orientation, with the template (3, 0.5, 1).
void expectPlaced(const GameObject* b, int f, int k, int floorOrientation) {
  const Vec3 p = b->transform().position();
  // Orientation 1 lays the row along z at x = 1, orientation 0 along x at z = 1. Place 1 is at (1,
  // 1) either way, so crossed floors share a centre. Each floor adds half a unit of height: floor
  // 12 lies at y = 6.
  const Vec3 want = floorOrientation == 1 ? Vec3{1, 0.5f * float(f), float(k)} : Vec3{float(k), 0.5f * float(f), 1};
  EXPECT_NEAR(p.x, want.x, 1e-3) << "floor " << f << " place " << k;
  EXPECT_NEAR(p.y, want.y, 1e-3) << "floor " << f << " place " << k;
  EXPECT_NEAR(p.z, want.z, 1e-3) << "floor " << f << " place " << k;
  EXPECT_NEAR(yaw(b), floorOrientation == 1 ? 0.0f : 90.0f, 1e-2) << "floor " << f;
}

TEST_F(Construction, TwelveFloorsOfThreeWithFloorAndPlaceNumbers) {
  build();
  ASSERT_EQ(gc->allBlocks.size(), 36u);
  for (int f = 0; f < 12; ++f)
    for (int k = 0; k < 3; ++k) {
      GameObject* b = block(size_t(f * 3 + k));
      ASSERT_TRUE(b);
      EXPECT_EQ(bcOf(b).floorIndex, f);
      // Places count from 1 in the block but from 0 in this loop.
      EXPECT_EQ(bcOf(b).floorPos, k + 1);
      EXPECT_TRUE(b->compareTag("block"));
      expectPlaced(b, f, k, f % 2 == 0 ? 0 : 1);  // orientation 0 before the first build
    }
  EXPECT_EQ(bcOf(block(4)).floorIndex, 1);
  EXPECT_EQ(bcOf(block(4)).floorPos, 2) << "block 4 is floor 1's middle";
  EXPECT_EQ(gc->floorsReached, 12);
  // Each floor flips the orientation once, so an even number of floors brings it back to its
  // starting value.
  EXPECT_EQ(gc->orientation, 0) << "twelve flips";
  // This gives 4.75, between floor 9 at 4.5 and floor 10 at 5.0.
  EXPECT_FLOAT_EQ(gc->maxHeightAllowedToMove, 0.5f * (12 - 2.5f));
  // The copies carry the six faces, found by name.
  for (auto name : blockController::kFaceNames) EXPECT_TRUE(block(0)->findChild(name)) << name;
}

TEST_F(Construction, RebuildsLeaveOnlyTheNewTowerInTheScene) {
  build();
  gc->RefreshInitialScene(nullptr, nullptr, nullptr);
  frames(1);
  // Searching the scene by tag catches old blocks that the replaced list no longer holds;
  // leftovers from the first build would make this 72.
  EXPECT_EQ(scene().findAllByTag("block").size(), 36u);
  EXPECT_EQ(gc->allBlocks.size(), 36u);
}

struct OrientationCase {
  const char* name;
  int floors;
  // Counts the first build too, which is why the loop in the test starts at 1.
  int builds;
  float groundFloorYawOfLastBuild;
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }
class OrientationCarriesOver : public TowerRigTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationCarriesOver, GroundFloorRotationDependsOnEarlierBuilds) {
  gameConfig config;
  config.initFloors = GetParam().floors;
  build(config);
  for (int i = 1; i < GetParam().builds; ++i) gc->RefreshInitialScene(nullptr, nullptr, nullptr);
  EXPECT_NEAR(yaw(block(0)), GetParam().groundFloorYawOfLastBuild, 1e-2);
  EXPECT_NEAR(yaw(block(3)), 90 - GetParam().groundFloorYawOfLastBuild, 1e-2) << "floor 1 crosses floor 0";
}

// Eleven flips are odd: the first build starts at orientation 0 (yaw 90) and leaves 1, the second
// starts at 1 (yaw 0) and leaves 0, and the third is back at 90. Twelve flips change nothing
// between builds.
INSTANTIATE_TEST_SUITE_P(Builds, OrientationCarriesOver,
                         ::testing::Values(OrientationCase{"TwelveOnce", 12, 1, 90}, OrientationCase{"TwelveTwice", 12, 2, 90},
                                           OrientationCase{"ElevenOnce", 11, 1, 90}, OrientationCase{"ElevenTwice", 11, 2, 0},
                                           OrientationCase{"ElevenThrice", 11, 3, 90}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Construction, OnlyFloorsBelowTheTwoTopOnesMayBePulled) {
  build();
  frames(30);  // settled
  EXPECT_TRUE(gc->blockAllowed(block(9 * 3 + 1))) << "floor 9";
  EXPECT_FALSE(gc->blockAllowed(block(10 * 3 + 1))) << "floor 10";
  EXPECT_FALSE(gc->blockAllowed(block(11 * 3 + 1))) << "floor 11";
  EXPECT_FALSE(gc->blockAllowed(nullptr));
  // Exactly at the limit is not below it.
  GameObject* b = block(0);
  const Vec3 p = b->transform().position();
  b->transform().setPosition({p.x, gc->maxHeightAllowedToMove, p.z});
  EXPECT_FALSE(gc->blockAllowed(b));
  // The nearest float below the limit, which shows that the comparison is strict and has no
  // tolerance.
  b->transform().setPosition({p.x, std::nextafter(gc->maxHeightAllowedToMove, -1.0f), p.z});
  EXPECT_TRUE(gc->blockAllowed(b));
}

TEST_F(Construction, RespawnsFillTheNextFloorAndMoveTheLimitUp) {
  gameConfig config;
  config.playAlone = true;
  build(config);
  gc->InitNewGame();
  frames(30);
  // The first re-spawn goes to floor 12 at place 0, with floor 12's orientation.
  gc->NewSpawnAtTop();
  GameObject* first = gc->allBlocks.back().get();
  EXPECT_EQ(bcOf(first).floorIndex, 12);
  EXPECT_EQ(bcOf(first).floorPos, 1);
  // Twelve flips left orientation 0, so floor 12 runs along x like floor 0.
  expectPlaced(first, 12, 0, 0);
  EXPECT_EQ(gc->qtyInRow, 1);
  // Floor 10 (two below the one being built) may now be pulled; floor 11 still not.
  EXPECT_TRUE(gc->blockAllowed(block(10 * 3)));
  EXPECT_FALSE(gc->blockAllowed(block(11 * 3)));
  // These two take the remaining places of floor 12.
  gc->NewSpawnAtTop();
  gc->NewSpawnAtTop();
  EXPECT_EQ(gc->floorsReached, 12) << "a full floor is counted only when the next block needs a place";
  gc->NewSpawnAtTop();
  GameObject* fourth = gc->allBlocks.back().get();
  EXPECT_EQ(gc->floorsReached, 13);
  EXPECT_EQ(bcOf(fourth).floorIndex, 13);
  EXPECT_EQ(bcOf(fourth).floorPos, 1);
  expectPlaced(fourth, 13, 0, 1);
  // Floor 11 lies at 5.5 and floor 12 at 6.0, so starting floor 13 has moved the limit between
  // them.
  EXPECT_TRUE(gc->blockAllowed(block(11 * 3)));
  EXPECT_FALSE(gc->blockAllowed(block(12 * 3)));
  EXPECT_EQ(gc->allBlocks.size(), 40u);
  frames(60);
  EXPECT_LT(gc->currentInstability(), 0.05f) << "the new blocks rest on the tower";
}

TEST_F(Construction, NewMatchResetsTheCountersAndPromotesASingleSeat) {
  build();
  gc->InitNewGame();
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing);
  EXPECT_EQ(gc->player, 1);
  EXPECT_EQ(MatchSetup::Config.players, 2) << "seat 2 is the computer";
  EXPECT_EQ(gc->blocksDiscard, 0);
  EXPECT_EQ(gc->floorsReached, 12);
  // Boom: the bomb between 75 and 150 real seconds away, in game seconds.
  EXPECT_GE(gc->explodeOn - gameTime(), 262 - 1e-3);
  // The upper bound is exclusive: 150 real seconds at speed 3.5 are 525 game seconds, while 75
  // give 262.5, cut to 262.
  EXPECT_LT(gc->explodeOn - gameTime(), 525);

  gameConfig alone;
  alone.playAlone = true;
  alone.mode = gameMode::Classic;
  // InitNewGame takes its settings from this shared configuration, so replacing it changes the
  // next match without building the rig again.
  MatchSetup::Config = alone;
  gc->InitNewGame();
  EXPECT_EQ(MatchSetup::Config.players, 1);
  EXPECT_EQ(gc->explodeOn, -1);
}

}  // namespace
}  // namespace tg::testing
