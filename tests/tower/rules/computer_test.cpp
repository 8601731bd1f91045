// The computer's turn: which blocks its floor rule lets it take, a real push out of the
// tower with its effects on the turn (one more turn counted, no coins), and its way out
// when there is nothing it may take.
#include <map>
#include <set>
#include <string>

#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

// The places (1 left, 2 middle, 3 right) standing on a floor -> the places the computer
// may take from it.
const std::map<std::string, std::set<int>>& floorRule() {
  static const std::map<std::string, std::set<int>> rule{
      {"123", {1, 2, 3}}, {"12", {1}}, {"23", {3}}, {"13", {}}, {"1", {}}, {"2", {}}, {"3", {}}};
  return rule;
}

class Computer : public TowerRigTest {
 protected:
  // Takes the places not in `standing` out of the computer's count on floor f, the way a
  // block on its way out (fading) is left out, so the tower stays physically whole.
  void shapeFloor(int f, const std::string& standing) {
    for (int k = 1; k <= 3; ++k)
      bcOf(block(size_t(f * 3 + k - 1))).falling = standing.find(char('0' + k)) == std::string::npos;
  }
  std::string standingOn(int f) {
    std::string s;
    for (const ObjectRef& r : gc->allBlocks) {
      const blockController& bc = bcOf(r.get());
      if (bc.floorIndex == f && !bc.falling && !bc.pickedUp) s += char('0' + bc.floorPos);
    }
    std::sort(s.begin(), s.end());
    return s;
  }
};

struct ShapeCase {
  const char* name;
  std::string standing;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
class FloorShapes : public Computer, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FloorShapes, OnlyTheRulesPlacesMayBeChosen) {
  build();
  shapeFloor(3, GetParam().standing);
  const std::set<int>& allowed = floorRule().at(GetParam().standing);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(gc->cpuMayChoose(block(size_t(3 * 3 + k - 1))), allowed.count(k) == 1) << "place " << k;
  // A held block counts as gone too, and is never chosen itself.
  if (GetParam().standing == "123") {
    bcOf(block(3 * 3 + 1)).pickedUp = true;
    EXPECT_FALSE(gc->cpuMayChoose(block(3 * 3 + 1)));
    EXPECT_FALSE(gc->cpuMayChoose(block(3 * 3))) << "left and right without the middle";
  }
  EXPECT_FALSE(gc->cpuMayChoose(block(10 * 3))) << "above the pull limit";
  EXPECT_TRUE(gc->cpuMayChoose(block(9 * 3))) << "floor 9 is full and below the limit";
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorShapes,
                         ::testing::Values(ShapeCase{"Full", "123"}, ShapeCase{"MiddleAndLeft", "12"},
                                           ShapeCase{"MiddleAndRight", "23"}, ShapeCase{"BothSidesNoMiddle", "13"},
                                           ShapeCase{"LeftOnly", "1"}, ShapeCase{"MiddleOnly", "2"},
                                           ShapeCase{"RightOnly", "3"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Computer, RealTurnsTakeOnlyWhatTheFloorRulePermits) {
  gameConfig config;
  config.mode = gameMode::Classic;
  build(config);
  frames(20);
  gc->InitNewGame();
  const char* shapes[] = {"123", "12", "23", "13", "2", "123", "13", "12", "2", "23"};
  for (int f = 0; f < 10; ++f) shapeFloor(f, shapes[f]);
  for (int turn = 0; turn < 5; ++turn) {
    std::map<int, std::string> before;
    const int floors = gc->floorsReached;  // re-spawns free the floors below as they go up
    for (int f = 0; f < floors; ++f) before[f] = standingOn(f);
    const int discarded = gc->blocksDiscard, coinsBefore = coins();
    gc->TurnFinished(true);  // seat 1 passes: the computer's turn starts
    ASSERT_EQ(gc->player, 2);
    ASSERT_TRUE(until([&] { return gc->player == 1; }, 5)) << "turn " << turn;
    EXPECT_EQ(gc->blocksDiscard, discarded + 2);
    EXPECT_EQ(coins(), coinsBefore);
    int taken = 0;
    for (int f = 0; f < floors; ++f) {
      const std::string now = standingOn(f);
      if (now == before[f]) continue;
      ++taken;
      std::string gone;
      std::set_difference(before[f].begin(), before[f].end(), now.begin(), now.end(), std::back_inserter(gone));
      ASSERT_EQ(gone.size(), 1u);
      EXPECT_EQ(floorRule().at(before[f]).count(gone[0] - '0'), 1u) << "floor " << f << " " << before[f] << " lost " << gone;
    }
    EXPECT_EQ(taken, 1) << "turn " << turn;
  }
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing);
}

TEST_F(Computer, PassesWhenNothingMayBeTaken) {
  build();
  frames(20);
  gc->InitNewGame();
  for (int f = 0; f < 10; ++f) shapeFloor(f, "13");
  gc->TurnFinished(true);
  ASSERT_TRUE(until([&] { return gc->player == 1; }, 3)) << "the turn comes back";
  EXPECT_EQ(gc->blocksDiscard, 2);
  for (int f = 0; f < 10; ++f) EXPECT_EQ(standingOn(f), "13");
  EXPECT_EQ(gc->allBlocks.size(), 36u);
}

TEST_F(Computer, StandsStillWhileGameTimeDoes) {
  build();
  frames(20);
  gc->InitNewGame();
  gc->TurnFinished(true);
  scene().setTimeScale(0);  // the options screen is open
  realSeconds(3);
  EXPECT_EQ(gc->player, 2);
  for (const ObjectRef& r : gc->allBlocks) EXPECT_FALSE(bcOf(r.get()).pickedUp) << "no choice made yet";
  scene().setTimeScale(gc->gameSpeed);
  EXPECT_TRUE(until([&] { return gc->player == 1; }, 5));
}

}  // namespace
}  // namespace tg::testing
