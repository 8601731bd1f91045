// Where the tower's blocks go and which may be pulled, on the plain layout: a new tower's
// spots and the orientation a rebuild goes on from, the re-spawn sequence on top, the block
// positions and rotations, and the pull limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tower/rules/tower_layout.h"

namespace tg::testing {
namespace {

const Vec3 kScale{3, 0.5f, 1};  // the tower game's block: length, height, width

TEST(Layout, ANewTowerIsThreeBlocksAFloorWithCrossingFloors) {
  const std::vector<BlockSpot> spots = TowerLayout::newTower(3, 0);
  const std::vector<BlockSpot> want{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 1}, {1, 1, 1},
                                    {1, 2, 1}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}};
  EXPECT_EQ(spots, want);
  EXPECT_EQ(TowerLayout::newTower(12, 1).size(), 36u);
  EXPECT_TRUE(TowerLayout::newTower(0, 0).empty());
}

TEST(Layout, AskingForNoFloorsBuildsTheDefaultHeight) {
  EXPECT_EQ(TowerLayout::floorsToBuild(0), 12);
  EXPECT_EQ(TowerLayout::floorsToBuild(-3), 12);
  EXPECT_EQ(TowerLayout::floorsToBuild(10), 10);
  EXPECT_EQ(TowerLayout::floorsToBuild(26), 26);
}

struct OrientationCase {
  const char* name;
  int32_t floors;
  int32_t builds;
  int32_t groundFloorOfLastBuild;
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }
class RebuildOrientation : public ::testing::TestWithParam<OrientationCase> {};

// Every build goes on from the orientation the last one left: an even height rebuilds the
// same tower, an odd one turns the ground floor each time.
TEST_P(RebuildOrientation, GoesOnFromTheLastBuild) {
  const OrientationCase& c = GetParam();
  int32_t orientation = 0, groundFloor = -1;
  for (int i = 0; i < c.builds; ++i) {
    groundFloor = TowerLayout::newTower(c.floors, orientation).front().orientation;
    orientation = TowerLayout::orientationAfter(c.floors, orientation);
  }
  EXPECT_EQ(groundFloor, c.groundFloorOfLastBuild);
  EXPECT_EQ(orientation, TowerLayout::newTower(c.floors + 1, groundFloor).back().orientation)
      << "the orientation left is the next floor's";
}

INSTANTIATE_TEST_SUITE_P(Builds, RebuildOrientation,
                         ::testing::Values(OrientationCase{"TwelveOnce", 12, 1, 0}, OrientationCase{"TwelveTwice", 12, 2, 0},
                                           OrientationCase{"ElevenOnce", 11, 1, 0}, OrientationCase{"ElevenTwice", 11, 2, 1},
                                           OrientationCase{"ElevenThrice", 11, 3, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Layout, RespawnsFillTheTopFloorBeforeStartingTheNext) {
  // A 12-floor tower built from orientation 0 leaves 0 for floor 12.
  TowerTop top{12, 0, TowerLayout::orientationAfter(12, 0)};
  std::vector<BlockSpot> spots;
  for (int i = 0; i < 7; ++i) spots.push_back(top.placeNext());
  const std::vector<BlockSpot> want{{12, 0, 0}, {12, 1, 0}, {12, 2, 0}, {13, 0, 1}, {13, 1, 1}, {13, 2, 1}, {14, 0, 0}};
  EXPECT_EQ(spots, want);
  EXPECT_EQ(top.floorsReached, 14);
  EXPECT_EQ(top.qtyInRow, 1);

  TowerTop full{12, 3, 0};
  full.placeNext();
  EXPECT_EQ(full.floorsReached, 13) << "a full floor is left only when a fourth block needs a place";
}

struct PlacementCase {
  const char* name;
  BlockSpot spot;
  Vec3 position;
  float yawDegrees;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, PutsTheBlockAroundTheTowersAxis) {
  const PlacementCase& c = GetParam();
  const TowerPlacement p = TowerLayout(kScale).placement(c.spot);
  EXPECT_NEAR(p.position.x, c.position.x, 1e-5);
  EXPECT_NEAR(p.position.y, c.position.y, 1e-5);
  EXPECT_NEAR(p.position.z, c.position.z, 1e-5);
  EXPECT_NEAR(eulerDegreesFromQuat(p.rotation).y, c.yawDegrees, 1e-3);
  const TowerPlacement same = towerBlockPlacement(kScale, c.spot.floor, c.spot.place, c.spot.orientation);
  EXPECT_EQ(same.position, p.position);
}

INSTANTIATE_TEST_SUITE_P(Spots, Placement,
                         ::testing::Values(PlacementCase{"GroundFloorTurnedFirst", {0, 0, 0}, {0, 0, 1}, 90},
                                           PlacementCase{"GroundFloorTurnedMiddle", {0, 1, 0}, {1, 0, 1}, 90},
                                           PlacementCase{"GroundFloorTurnedLast", {0, 2, 0}, {2, 0, 1}, 90},
                                           PlacementCase{"FloorOneAlongFirst", {1, 0, 1}, {1, 0.5f, 0}, 0},
                                           PlacementCase{"FloorOneAlongLast", {1, 2, 1}, {1, 0.5f, 2}, 0},
                                           PlacementCase{"FloorTwelveTurnedMiddle", {12, 1, 0}, {1, 6, 1}, 90}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PullLimit, LocksTheFloorOfTheLastBlockAndTheOneBeneath) {
  const TowerLayout layout(kScale);
  // A fresh 12-floor tower: floors 0..9 may be pulled, 10 and 11 not.
  const float limit = layout.pullLimitAfter(11);
  EXPECT_FLOAT_EQ(limit, 0.5f * (12 - 2.5f));
  EXPECT_TRUE(TowerLayout::mayPull(layout.placement({9, 1, 0}).position.y, limit));
  EXPECT_FALSE(TowerLayout::mayPull(layout.placement({10, 1, 0}).position.y, limit));
  EXPECT_FALSE(TowerLayout::mayPull(layout.placement({11, 1, 0}).position.y, limit));
  // Strictly below: a block lifted to the limit exactly may not be pulled.
  EXPECT_FALSE(TowerLayout::mayPull(limit, limit));
  EXPECT_TRUE(TowerLayout::mayPull(std::nextafter(limit, -1.0f), limit));
  // The first re-spawn on floor 12 frees floor 10; floor 11 stays locked.
  const float afterRespawn = layout.pullLimitAfter(12);
  EXPECT_TRUE(TowerLayout::mayPull(layout.placement({10, 0, 1}).position.y, afterRespawn));
  EXPECT_FALSE(TowerLayout::mayPull(layout.placement({11, 0, 0}).position.y, afterRespawn));
}

}  // namespace
}  // namespace tg::testing
