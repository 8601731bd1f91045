// Whole Classic matches with the real physics: a scripted player on seat 1, the computer on
// seat 2, from the first turn until a block reaches the ground; and the headless autoplay,
// which prints the same lines for the same seed.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "tower/game_config.h"
#include "scenes/autoplay.h"
#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

using WholeMatch = TowerRigTest;

#ifndef TG_PROBE_SEED
constexpr uint64_t kSeed = 6;  // a match of a few turns, so the test stays quick
#else
constexpr uint64_t kSeed = TG_PROBE_SEED;
#endif

TEST_F(WholeMatch, ClassicFromTheFirstTurnToTheGround) {
  gameConfig config;
  config.mode = gameMode::Classic;
  config.initFloors = 10;
  platform_.random() = Random(kSeed);
  build(config);
  TowerAutoplayer& seat1 = addAutoplayer(/*carelessPercent=*/60);
  gc->InitNewGame();
  int computerTurns = 0, lastPlayer = gc->player;
  ASSERT_TRUE(until(
      [&] {
        if (gc->player != lastPlayer) {
          if (lastPlayer == 2) ++computerTurns;
          EXPECT_EQ(gc->player, 3 - lastPlayer) << "seats 1 and 2 take turns";
          lastPlayer = gc->player;
        }
        return gc->gameStatus == GameStatus::Finished;
      },
      90))
      << "the tower came down";
  EXPECT_GE(seat1.pulls(), 1);
  EXPECT_EQ(gc->blocksDiscard, seat1.pulls() + computerTurns);
  EXPECT_EQ(coins(), 2 * seat1.pulls()) << "two coins a human turn, none for the computer";
  // After the end nothing goes on: no computer turn starts, the scripted player stops; the
  // fades under way finish and put their blocks on top.
  const int discarded = gc->blocksDiscard;
  realSeconds(2.5);  // a computer push under way may first have to clear the fallen blocks
  EXPECT_EQ(gc->gameStatus, GameStatus::Finished);
  EXPECT_LE(gc->blocksDiscard, discarded + 1) << "at most a push under way finishes";
  EXPECT_EQ(3 * (gc->floorsReached - 10) + gc->qtyInRow, gc->blocksDiscard) << "one new block on top per freed block";
  EXPECT_EQ(gc->allBlocks.size(), 30u);

}

constexpr uint64_t kAutoplaySeed = 1;  // a short match

std::string autoplay(uint64_t seed, const AutoplayRequest& request) {
  TestPlatformOptions options;
  options.randomSeed = seed;
  ScopedTestPlatform platform(options);
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(runTowerAutoplay(request, out), 0);
  std::rewind(out);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  std::fclose(out);
  return text;
}

TEST(TowerAutoplay, OneLineAMatchAndTheSameLinesForTheSameSeed) {
  AutoplayRequest request;
  request.count = 1;
  request.floors = 10;
  const std::string first = autoplay(kAutoplaySeed, request);
  EXPECT_TRUE(std::regex_match(first, std::regex("match 1: turns [0-9]+, floors built [0-9]+, coins [0-9]+, ended: "
                                                 "a block reached the ground\n")))
      << first;
  EXPECT_EQ(autoplay(kAutoplaySeed, request), first);
  Core::resetForTests();
  MatchSetup::Config = gameConfig{};
}

// A soak run over many matches, both modes and the height range: every match ends through the
// ground, none at a limit. Long: only with TG_TOWER_SOAK=1.
TEST(TowerAutoplay, SoakEveryMatchEndsOnTheGround) {
  const char* soak = std::getenv("TG_TOWER_SOAK");
  if (!soak || std::string(soak) != "1") GTEST_SKIP() << "set TG_TOWER_SOAK=1 for the soak run";
  for (const char* mode : {"classic", "boom"})
    for (int floors : {10, 18, 26}) {
      AutoplayRequest request;
      request.count = 8;
      request.floors = floors;
      request.mode = mode;
      const std::string lines = autoplay(uint64_t(floors) * 31 + (mode[0] == 'b'), request);
      int n = 0;
      for (size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; ++at) ++n;
      EXPECT_EQ(n, 8) << mode << " " << floors;
      EXPECT_EQ(lines.find("limit"), std::string::npos) << mode << " " << floors << "\n" << lines;
    }
  Core::resetForTests();
  MatchSetup::Config = gameConfig{};
}

}  // namespace
}  // namespace tg::testing
