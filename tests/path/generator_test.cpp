// The generator: a fresh run's grid, the wall chance at its extremes, the acceptance loop, and
// every generated level completable by slides (an independent solver, not the walk).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "path/path_solver.h"
#include "path/path_walker.h"
#include "services/preference_keys.h"
#include "tests/support/test_platform.h"
#include "platform/sys/random.h"

namespace tg {
namespace {

// Checks level generation in stages: the walker that lays a path over a grid, the generator that
// repeats walks until enough of the grid is path, and the solver that proves the results can be
// completed. The walker tests build their own grid and seeded random source for each walk. The
// generator tests store a level number, ask for a new map, then read the grid and the run count
// left on the generator. The solver is also tried on two small hand-made grids, one of them
// impossible.
int interiorWalls(const PathGrid& g) {
  int n = 0;
  for (const POS& p : g)
    if (p.filled && p.x > 0 && p.z > 0 && p.x < g.sizeX() - 1 && p.z < g.sizeZ() - 1) ++n;
  return n;
}

TEST(Generator, FreshRunHasTheBorderTheStartCellAndUndecidedCells) {
  Random random(7);
  PathGrid grid;
  PathWalker walker(grid, random);
  walker.begin(10, 8);
  ASSERT_EQ(grid.size(), 80u);
  int walls = 0;
  for (const POS& p : grid) walls += p.filled;
  // On 10 x 8 the ring has 2 * 10 + 2 * 8 - 4 = 32 cells; with the start cell also taken, 80 - 32
  // - 1 = 47 stay undecided.
  EXPECT_EQ(walls, 32) << "the border ring";
  EXPECT_EQ(grid.pathCount(), 1);
  EXPECT_TRUE(grid.isPath(1, 1));
  EXPECT_EQ(grid.undecidedCount(), 47);
  EXPECT_EQ(grid.cells()[size_t(3 * 8 + 5)].x, 3) << "cell (x, z) at x * sizeZ + z";
  EXPECT_EQ(grid.cells()[size_t(3 * 8 + 5)].z, 5);
  EXPECT_TRUE(grid.isWall(1, 0)) << "Up of the start";
  EXPECT_TRUE(grid.isWall(0, 1)) << "Left of the start";
  EXPECT_FALSE(grid.isWall(40, 40)) << "no such cell";
}

TEST(Generator, ChanceZeroDropsNoWallAndChanceHundredNeverLeavesThePath) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    PathGrid grid;
    PathWalker walker(grid, random);
    walker.breakPathChance = 0;
    walker.begin(16, 15);
    for (;;) {
      const WalkStep s = walker.step();
      ASSERT_FALSE(s.wallAdded) << "seed " << seed;
      if (s.finished) break;
    }
    EXPECT_EQ(interiorWalls(grid), 0) << "inner walls come only from undecided cells";
  }
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed);
    PathGrid grid;
    PathWalker walker(grid, random);
    walker.breakPathChance = 100;
    walker.begin(12, 11);
    walker.runToEnd();
    EXPECT_EQ(grid.pathCount(), 1) << "every run walls the cell ahead at its first step; seed " << seed;
    // No run gets past the start cell, so the walk goes on until the cap on straight runs ends it,
    // and the count equals the cap exactly.
    EXPECT_EQ(walker.loops, PathWalker::kMaxStraightRuns);
  }
}

TEST(Generator, NoCellIsBothWallAndPathAndTheWalkEndsInFrontOfWalls) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    PathGrid grid;
    PathWalker walker(grid, random);
    walker.breakPathChance = 40;
    walker.begin(13, 12);
    walker.runToEnd();
    for (const POS& p : grid) ASSERT_FALSE(p.filled && p.done) << "seed " << seed << " at " << p.x << "," << p.z;
    EXPECT_LE(walker.loops, PathWalker::kMaxStraightRuns);
  }
}

// A scene holding a bare generator: the real GenerateNewMap with no templates to copy.
class BareGenerator : public ::testing::Test {
 protected:
  BareGenerator() {
    GameObject& o = scene.create("Map generator");
    o.setTag("mapGenerator");
    gen = &o.add<mapGenerator>();
    gen->useAds = false;
    scene.finishBuild();
  }
  void level(int32_t lvl) {
    platform.store().setInt(keys::kLevel, lvl);
    gen->GenerateNewMap();
  }
  // Declared before the scene, so the test platform exists when the scene is built and is torn
  // down after it.
  ScopedTestPlatform platform;
  Scene scene;
  mapGenerator* gen = nullptr;
};

TEST_F(BareGenerator, AcceptanceLoopRunsUntilTheShareIsReachedOrTwentyRuns) {
  int longest = 0;
  for (int i = 0; i < 600; ++i) {
    level(1 + i % 70);
    const int share = gen->allPos.pathSharePercent();
    ASSERT_GE(gen->generationRuns(), 1);
    ASSERT_LE(gen->generationRuns(), 20);
    // The twentieth run is kept whatever its share, so the minimum can be demanded only of levels
    // that stopped earlier.
    if (gen->generationRuns() < 20) {
      ASSERT_GE(share, 35) << "level " << 1 + i % 70;
    }
    longest = std::max(longest, gen->generationRuns());
  }
  EXPECT_GT(longest, 1) << "some walks fall short and are made again";

  // An empty grid's share of 0 is not below a minimum of 0, so no walk is made. With 101 no
  // percentage can pass, and only the limit of twenty ends the loop.
  gen->minimalSizeMap = 0;
  level(5);
  EXPECT_EQ(gen->generationRuns(), 0) << "the empty grid already passes";
  EXPECT_TRUE(gen->allPos.empty());
  gen->minimalSizeMap = 101;
  level(5);
  EXPECT_EQ(gen->generationRuns(), 20) << "the twentieth run stands";
}

int levelCount() {
  // Text that is not a number reads as 0 and is raised to 1, so at least one level is checked.
  if (const char* env = std::getenv("TG_PATH_SOLVER_LEVELS")) return std::max(1, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return 1000;  // unoptimised sanitizer builds: a tenth; the full count with the variable
#else
  return 10000;
#endif
}

TEST_F(BareGenerator, EveryGeneratedLevelCanBeCompletedBySlides) {
  const int count = levelCount();
  int longestPlay = 0;
  for (int i = 0; i < count; ++i) {
    level(1 + i % 61);  // every size, the largest included
    const auto moves = solveLevel(gen->allPos);
    ASSERT_TRUE(moves) << "level " << 1 + i % 61 << ", try " << i << ":\n"
                       << [&] {
                            std::string s;
                            for (const std::string& r : gen->allPos.rows()) s += r + "\n";
                            return s;
                          }();
    // The moves are checked against the grid separately, so a solver that returned a wrong list
    // would fail here instead of passing as proof.
    ASSERT_TRUE(movesCoverLevel(gen->allPos, *moves)) << "try " << i;
    longestPlay = std::max(longestPlay, int(moves->size()));
  }
  RecordProperty("levels", count);
  RecordProperty("longestPlay", longestPlay);
}

TEST(Solver, FindsNoAnswerWhereACellCannotBeReached) {
  // (3, 2) is a path cell no slide stops next to: a slide Right from (1, 1) runs to (4, 1),
  // and nothing ever turns down into the pocket.
  const PathGrid g = PathGrid::fromRows({"######", "#S...#", "###.##", "######"});
  EXPECT_FALSE(solveLevel(g));
  // With the corridor one cell shorter, the slide Right stops at (3, 1), directly above the
  // pocket, and a slide Down then enters (3, 2).
  const PathGrid ok = PathGrid::fromRows({"######", "#S..##", "###.##", "######"});
  const auto moves = solveLevel(ok);
  ASSERT_TRUE(moves);
  EXPECT_TRUE(movesCoverLevel(ok, *moves));
}

}  // namespace
}  // namespace tg
