// The seats of a match and the order of its turns on the plain model, for every setup the
// screens allow: who plays which seat, whose turn follows whose, and what a turn pays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tower/rules/tower_coins.h"
#include "tower/rules/tower_seats.h"

namespace tg::testing {
namespace {

struct SeatsCase {
  const char* name;
  int32_t players;  // as chosen on the setup screen
  bool playAlone;
  int32_t playersInMatch;
  std::vector<int32_t> computerSeats;
  std::vector<int32_t> turnsFromTheStart;  // whose turn it is, one full cycle and back to seat 1
};
void PrintTo(const SeatsCase& c, std::ostream* os) { *os << c.name; }

class Seats : public ::testing::TestWithParam<SeatsCase> {};

TEST_P(Seats, TheComputerHoldsSeatTwoUnlessOnePlayerPlaysAlone) {
  const SeatsCase& c = GetParam();
  const int32_t players = TowerSeats::playersInMatch(c.players, c.playAlone);
  EXPECT_EQ(players, c.playersInMatch);
  const TowerSeats seats(players, c.playAlone);
  std::vector<int32_t> computer;
  for (int32_t seat = 1; seat <= seats.count(); ++seat)
    if (seats.computerPlays(seat)) computer.push_back(seat);
  EXPECT_EQ(computer, c.computerSeats);
  EXPECT_EQ(TowerSeats::playersInMatch(players, c.playAlone), players) << "a replay keeps the seats";
}

TEST_P(Seats, TurnsGoRoundTheSeatsAndOnlyHumanPullsPay) {
  const SeatsCase& c = GetParam();
  const TowerSeats seats(TowerSeats::playersInMatch(c.players, c.playAlone), c.playAlone);
  int32_t player = 1, turnsDone = 0, coins = 0;
  std::vector<int32_t> order{player};
  for (size_t turn = 1; turn < c.turnsFromTheStart.size(); ++turn) {
    // The computer's pull passes without coins, as its turn does.
    const bool paid = !seats.computerPlays(player);
    const TurnPassed next = seats.finishTurn(player, turnsDone, paid);
    EXPECT_EQ(next.computerStarts, seats.computerPlays(next.player)) << "turn " << turn;
    coins += next.coins;
    player = next.player;
    turnsDone = next.turnsDone;
    order.push_back(player);
  }
  EXPECT_EQ(order, c.turnsFromTheStart);
  EXPECT_EQ(turnsDone, int32_t(c.turnsFromTheStart.size()) - 1) << "every turn counts, the computer's too";
  const int32_t humanTurns = turnsDone - int32_t(c.computerSeats.size());
  EXPECT_EQ(coins, kCoinsPerTurn * humanTurns);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, Seats,
    ::testing::Values(SeatsCase{"OnePlayerAlone", 1, true, 1, {}, {1, 1, 1}},
                      SeatsCase{"OnePlayerAgainstTheComputer", 1, false, 2, {2}, {1, 2, 1}},
                      SeatsCase{"TwoPlayers", 2, false, 2, {2}, {1, 2, 1}},
                      SeatsCase{"ThreePlayers", 3, false, 3, {2}, {1, 2, 3, 1}},
                      SeatsCase{"FourPlayers", 4, false, 4, {2}, {1, 2, 3, 4, 1}},
                      SeatsCase{"FivePlayers", 5, false, 5, {2}, {1, 2, 3, 4, 5, 1}},
                      SeatsCase{"SixPlayers", 6, false, 6, {2}, {1, 2, 3, 4, 5, 6, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

// What the screens call the seats: the setup screen lists them, the game screen names the
// turn. The computer's seat is the second whatever the number of players.
struct NamesCase {
  const char* name;
  int32_t players;  // as chosen on the setup screen
  bool playAlone;
  const char* lineUp;
  std::vector<const char*> turns;  // the game screen's line for seats 1, 2, ...
};
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }
class SeatNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SeatNames, TheSetupListsTheSeatsAndTheGameNamesWhoseTurnItIs) {
  const NamesCase& c = GetParam();
  const TowerSeats seats(TowerSeats::playersInMatch(c.players, c.playAlone), c.playAlone);
  EXPECT_EQ(seats.lineUp(), c.lineUp);
  ASSERT_EQ(size_t(seats.count()), c.turns.size());
  for (int32_t seat = 1; seat <= seats.count(); ++seat) EXPECT_EQ(seats.turnText(seat), c.turns[size_t(seat - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SeatNames,
    ::testing::Values(NamesCase{"OnePlayerAlone", 1, true, "You", {"Your turn"}},
                      NamesCase{"OnePlayerAgainstTheComputer", 1, false, "You \u00b7 Computer", {"Your turn", "Computer's turn"}},
                      NamesCase{"TwoPlayers", 2, false, "You \u00b7 Computer", {"Your turn", "Computer's turn"}},
                      NamesCase{"ThreePlayers", 3, false, "Player 1 \u00b7 Computer \u00b7 Player 3",
                                {"Player 1's turn", "Computer's turn", "Player 3's turn"}},
                      NamesCase{"SixPlayers", 6, false,
                                "Player 1 \u00b7 Computer \u00b7 Player 3 \u00b7 Player 4 \u00b7 Player 5 \u00b7 Player 6",
                                {"Player 1's turn", "Computer's turn", "Player 3's turn", "Player 4's turn",
                                 "Player 5's turn", "Player 6's turn"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Turns, APassedTurnPaysNothingAndTheCountStopsAtTheTop) {
  const TowerSeats seats(3, false);
  EXPECT_EQ(seats.finishTurn(1, 0, /*paid=*/false).coins, 0);
  EXPECT_EQ(seats.finishTurn(1, 0, /*paid=*/true).coins, kCoinsPerTurn);
  EXPECT_TRUE(seats.finishTurn(1, 0, true).computerStarts);
  EXPECT_FALSE(seats.finishTurn(3, 0, true).computerStarts) << "back to seat 1";
  EXPECT_EQ(seats.finishTurn(3, 2147483647, true).turnsDone, 2147483647);
  // A seat past the last (the seats shrank under it) hands the turn back to seat 1.
  EXPECT_EQ(seats.after(5), 1);
}

}  // namespace
}  // namespace tg::testing
