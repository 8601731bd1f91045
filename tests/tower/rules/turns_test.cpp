// Turn order and coins for one, two and three seats, with the computer in seat 2 whenever
// the match is not played alone; the computer's turn pays nothing.
#include <string>
#include <vector>

#include "tests/tower/rules/tower_fixture.h"
#include "tower/game_config.h"

namespace tg::testing {
namespace {

struct SeatsCase {
  const char* name;
  int players;
  bool playAlone;
  int playersInMatch;
  std::vector<int> seatsInOrder;  // whose turn it is, from the start, one full cycle and back
  int coinsAfterCycle;
};
void PrintTo(const SeatsCase& c, std::ostream* os) { *os << c.name; }

class TurnOrder : public TowerRigTest, public ::testing::WithParamInterface<SeatsCase> {
 protected:
  // A block the player may take without bringing the tower down.
  GameObject* safeBlock() {
    for (const ObjectRef& r : gc->allBlocks)
      if (gc->cpuMayChoose(r.get())) return r.get();
    return nullptr;
  }
};

TEST_P(TurnOrder, SeatsTakeTurnsAndHumansEarnTwoCoins) {
  const SeatsCase& c = GetParam();
  gameConfig config;
  config.players = c.players;
  config.playAlone = c.playAlone;
  config.mode = gameMode::Classic;
  build(config);
  frames(20);
  gc->InitNewGame();
  EXPECT_EQ(MatchSetup::Config.players, c.playersInMatch);
  const int coinsBefore = coins();
  std::vector<int> seen{gc->player};
  for (size_t turn = 1; turn < c.seatsInOrder.size(); ++turn) {
    if (gc->computersTurn()) {
      ASSERT_TRUE(until([&] { return gc->player != 2; }, 5)) << "the computer finishes its turn";
    } else {
      GameObject* b = safeBlock();
      ASSERT_TRUE(b);
      humanTurn(b);
    }
    seen.push_back(gc->player);
  }
  EXPECT_EQ(seen, c.seatsInOrder);
  EXPECT_EQ(gc->blocksDiscard, int(c.seatsInOrder.size()) - 1);
  EXPECT_EQ(coins() - coinsBefore, c.coinsAfterCycle);
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing) << "careful pulls leave the tower standing";
  realSeconds(1);
  EXPECT_EQ(gc->allBlocks.size(), 36u) << "every pulled block was replaced on top";
}

INSTANTIATE_TEST_SUITE_P(Seats, TurnOrder,
                         ::testing::Values(SeatsCase{"OneSeatAlone", 1, true, 1, {1, 1, 1, 1}, 6},
                                           SeatsCase{"OneSeatAgainstTheComputer", 1, false, 2, {1, 2, 1}, 2},
                                           SeatsCase{"TwoSeats", 2, false, 2, {1, 2, 1}, 2},
                                           SeatsCase{"ThreeSeats", 3, false, 3, {1, 2, 3, 1}, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

using Coins = TowerRigTest;

TEST_F(Coins, ABalanceAtTheTopStaysThere) {
  gameConfig config;
  config.playAlone = true;
  build(config);
  gc->InitNewGame();
  prefs().setInt(keys::kCoins, 2147483646);
  gc->TurnFinished(false);
  EXPECT_EQ(coins(), 2147483647);
  gc->TurnFinished(false);
  EXPECT_EQ(coins(), 2147483647) << "no wrap to a negative balance";
  EXPECT_EQ(gc->blocksDiscard, 2);
}

}  // namespace
}  // namespace tg::testing
