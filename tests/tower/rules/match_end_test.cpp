// The end of a match on the plain model: which ground contacts end it, how long the finish
// screen waits for a fallen tower, and what it reckons a match has earned.
#include <gtest/gtest.h>

#include <string>

#include "tower/rules/match_end.h"
#include "tower/rules/tower_coins.h"

namespace tg::testing {
namespace {

// Checks three rules as plain function calls on tables of values, with no scene, physics or
// frames: whether a ground contact ends the match, what a match has earned, and whether the finish
// screen may stop waiting. Each table row carries its inputs and the expected result, and the rows
// share no state, so their order does not matter.
struct GroundCase {
  const char* name;
  GameStatus status;
  bool falling;
  bool fallingWrong;
  bool ends;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
class GroundContact : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundContact, OnlyATowerBlockEndsARunningMatch) {
  const GroundCase& c = GetParam();
  EXPECT_EQ(groundEndsMatch(c.status, c.falling, c.fallingWrong), c.ends);
}

// Only Playing with both flags clear ends the match; each other row changes the status or at least
// one flag. The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Contacts, GroundContact,
    ::testing::Values(GroundCase{"TowerBlockDuringPlay", GameStatus::Playing, false, false, true},
                      GroundCase{"FadingBlock", GameStatus::Playing, true, false, false},
                      GroundCase{"JustLetGo", GameStatus::Playing, false, true, false},
                      GroundCase{"FadingAndJustLetGo", GameStatus::Playing, true, true, false},
                      GroundCase{"AfterTheMatch", GameStatus::Finished, false, false, false},
                      GroundCase{"BeforeTheFirstMatch", GameStatus::Config, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Floors built are floorsReached less initFloors. With 15 reached from 12 and 7 turns, that is 3
// floors at 8 coins and 7 turns at 2, so 24 + 14 = 38 on hold.
struct CoinsCase {
  const char* name;
  int32_t floorsReached;
  int32_t initFloors;
  int32_t turns;
  int32_t floorsBuilt;
  int32_t turnCoins;
  int32_t floorCoins;
  int32_t onHold;
  const char* blocksLine;
  const char* floorsLine;
};
void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.name; }
class FinishedMatch : public ::testing::TestWithParam<CoinsCase> {};

TEST_P(FinishedMatch, PaysEightAFloorBuiltAndCountsTwoATurn) {
  const CoinsCase& c = GetParam();
  const MatchCoins m = matchCoins(c.floorsReached, c.initFloors, c.turns);
  EXPECT_EQ(m.floorsBuilt, c.floorsBuilt);
  EXPECT_EQ(m.turns, c.turns);
  EXPECT_EQ(m.turnCoins, c.turnCoins);
  EXPECT_EQ(m.floorCoins, c.floorCoins);
  EXPECT_EQ(m.onHold(), c.onHold);
  EXPECT_EQ(m.blocksLine(), c.blocksLine);
  EXPECT_EQ(m.floorsLine(), c.floorsLine);
  // Derived from onHold and not given its own column: five turns without a new floor still hold 10
  // coins and offer doubling, while no turns and no floors offer nothing.
  EXPECT_EQ(m.doublingOffered(), c.onHold > 0) << "a match that earned nothing has nothing to double";
}

// The row with one floor and one turn is there for the wording, which drops the plural at exactly
// one.
INSTANTIATE_TEST_SUITE_P(
    Matches, FinishedMatch,
    ::testing::Values(
        CoinsCase{"NothingBuilt", 12, 12, 5, 0, 10, 0, 10, "You moved 5 blocks = 10", "You built 0 floors = 0"},
        CoinsCase{"ThreeFloorsSevenTurns", 15, 12, 7, 3, 14, 24, 38, "You moved 7 blocks = 14", "You built 3 floors = 24"},
        CoinsCase{"OneFloorOneTurn", 13, 12, 1, 1, 2, 8, 10, "You moved 1 block = 2", "You built 1 floor = 8"},
        CoinsCase{"NoTurn", 12, 12, 0, 0, 0, 0, 0, "You moved 0 blocks = 0", "You built 0 floors = 0"}),
    [](const auto& p) { return std::string(p.param.name); });

// The finish screen waits for a fallen tower: until its blocks rest, three real seconds at most.
struct WatchCase {
  const char* name;
  double secondsSinceEnd;
  // Speed of the fastest block, so a single one still rolling keeps the screen waiting.
  float fastestBlock;
  bool seen;
};
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }
class CollapseWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(CollapseWatch, TheFinishWaitsForTheBlocksToRestOrThreeSeconds) {
  const WatchCase& c = GetParam();
  EXPECT_EQ(collapseSeen(c.secondsSinceEnd, c.fastestBlock), c.seen);
}

// Both limits are inclusive: a speed of exactly kRestingSpeed counts as rest, and exactly 3
// seconds ends the wait even at speed 2. At 2.9 seconds a speed of 0.5 still holds it back.
INSTANTIATE_TEST_SUITE_P(Watches, CollapseWatch,
                         ::testing::Values(WatchCase{"StillFallingAtOnce", 0, 4, false},
                                           WatchCase{"StillFallingAfterTwoSeconds", 2.9, 0.5f, false},
                                           WatchCase{"AtRestAtOnce", 0, 0, true},
                                           WatchCase{"SettledAfterOneSecond", 1, kRestingSpeed, true},
                                           WatchCase{"RollingOnAfterThreeSeconds", 3, 2, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tg::testing
