// Dead ends: the rule that tells when a colour tile left can no longer be reached from where
// the ball rests, and the real scene saying so (the hint, the pulsing retry control) after real keys.
#include "path/path_dead_end_hint.h"
#include "path/path_solver.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tests/path/path_scene_fixture.h"

namespace tg::testing {
namespace {

struct ReachCase {
  const char* name;
  std::vector<std::string> rows;
  POS ball;
  std::vector<POS> tiles;
  bool reachable;  // every one of the tiles
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

// (3, 2) hangs below a corridor that every slide runs through without stopping above it.
const std::vector<std::string> kPocket = {"######", "#S...#", "###.##", "######"};
// From (1, 1): Right to (3, 1), Down to (3, 3), Left over (2, 3) and (1, 3).
const std::vector<std::string> kHook = {"#####", "#S..#", "###.#", "#...#", "#####"};

const ReachCase kReachCases[] = {
    {"TileOnASlideFromTheBall", kPocket, {4, 1}, {{2, 1}}, true},
    {"PocketNoSlideStopsAbove", kPocket, {4, 1}, {{3, 2}}, false},
    {"PocketFromTheStartToo", kPocket, {1, 1}, {{3, 2}}, false},
    {"TileThreeRestsAway", kHook, {1, 1}, {{1, 3}}, true},
    {"OneOutOfReachIsADeadEnd", kPocket, {4, 1}, {{3, 1}, {3, 2}}, false},
    {"TileUnderTheBall", kPocket, {3, 1}, {{3, 1}}, true},
    {"NoTileLeft", kHook, {1, 1}, {}, true},
};

class TileReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TileReach, FromTheRestingBall) {
  const ReachCase& c = GetParam();
  EXPECT_EQ(everyTileReachable(PathGrid::fromRows(c.rows), c.ball, c.tiles), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(Cases, TileReach, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

// A generated level 1 (10 x 8) that can be completed, but not after Right, Down, Left: the
// ball then shuttles along the bottom row, and every slide that would lead back to the tiles
// above starts from a cell it can no longer stop on.
const std::vector<std::string> kTrap = {
    "##########", "#S...#####", "#........#", "#.##.###.#", "#........#", "####.###.#", "#......#.#", "##########",
};

class PathDeadEnd : public PathScene {
 protected:
  PathDeadEndHint& watcher() { return *scene->findByName("Play screen")->get<PathDeadEndHint>(); }
  GameObject& hint() { return *scene->findByName("Dead end hint"); }
  GameObject& retry() { return *scene->findByName("Retry"); }
  bool hintShown() { return hint().activeInHierarchy(); }
  // Long enough for the ball to settle and its place to be judged.
  void rest() { frames(30); }
};

TEST_F(PathDeadEnd, RealKeysIntoADeadEndShowTheHintAndPulseRetryUntilARetry) {
  start();
  ASSERT_TRUE(solveLevel(PathGrid::fromRows(kTrap))) << "the level itself can be completed";
  play(kTrap);
  // The arrows as the screen shows the grid: down is Right, right is Down, up is Left.
  for (Key k : {Key::Down, Key::Right}) {
    key(k);
    rest();
    EXPECT_FALSE(hintShown()) << "every tile is still within reach";
  }
  key(Key::Up);
  ASSERT_EQ(ball(), (Vec3{1, 0, 6}));
  EXPECT_FALSE(hintShown()) << "judged once the ball has settled";
  rest();
  ASSERT_TRUE(hintShown());
  EXPECT_EQ(hint().getInChildren<Label>()->text(), "No way to the last tiles — Retry");

  // The retry control grows and shrinks back, again and again.
  float largest = 1, smallestAfter = 2;
  for (int i = 0; i < 150; ++i) {
    frames(1);
    largest = std::max(largest, retry().transform().localScale().x);
  }
  EXPECT_GT(largest, 1.08f);
  int pulses = 0;
  bool growing = false;
  for (int i = 0; i < 150; ++i) {
    const float before = retry().transform().localScale().x;
    frames(1);
    const float after = retry().transform().localScale().x;
    if (after > before && !growing) ++pulses;
    growing = after > before;
    smallestAfter = std::min(smallestAfter, after);
  }
  EXPECT_GE(pulses, 2) << "150 frames hold two pulses";
  EXPECT_LT(smallestAfter, 1.02f) << "it shrinks back between pulses";

  // Moves inside the dead end keep the hint.
  key(Key::Down);
  ASSERT_EQ(ball(), (Vec3{6, 0, 6}));
  EXPECT_TRUE(hintShown());

  // A real tap on Retry: the tiles come back and the hint goes at once.
  const ScreenRect r = retry().get<RectTransform>()->screenRect(scene->screenSize());
  input.tap(now() + 0.01, (r.min + r.max) * 0.5f);
  frames(8);
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  EXPECT_EQ(tiles(), gen->allPos.pathCount() - 1);
  EXPECT_FALSE(hintShown());
  rest();
  frames(60);
  EXPECT_FALSE(hintShown());
  EXPECT_NEAR(retry().transform().localScale().x, 1.0f, 0.02f) << "the last pulse shrank back";
}

TEST_F(PathDeadEnd, ACompletedLevelIsNoDeadEnd) {
  start();
  play({"######", "#S..##", "######"});
  key(Key::Down);
  ASSERT_TRUE(gen->levelCompleted());
  rest();
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(watcher().deadEnd());
}

}  // namespace
}  // namespace tg::testing
