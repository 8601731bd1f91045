// Monkey tests: every screen of both games played by random touches, drags,
// pinches, keys and clicks on whatever control is visible, with the sandbox ad
// networks at a random fill rate; invariants checked after every frame.
// A few seconds here; TG_RELIABILITY_LONG=1 plays 100,000 frames per game (run
// it in the AddressSanitizer build before a release: docs/PERFORMANCE.md).
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/reliability/game_invariants.h"
#include "tests/reliability/monkey_run.h"
#include "tests/reliability/reliability_options.h"
#include "tests/support/test_platform.h"

namespace tg {
namespace {

struct MonkeyCase {
  const char* name;
  const char* home;
  std::vector<std::string> stays;
  long long shortFrames;
  uint64_t seedOffset;  // so that each game meets its own monkey
};

void PrintTo(const MonkeyCase& c, std::ostream* out) { *out << c.name; }

class Monkey : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(Monkey, NothingBreaksWhateverThePlayerDoes) {
  const MonkeyCase& c = GetParam();
  TestPlatformOptions options;
  options.randomSeed = reliabilitySeed();
  ScopedTestPlatform platform(options);
  test::MonkeyRunSettings run;
  run.home = c.home;
  run.stays = c.stays;
  run.frames = reliabilityLongMode() ? 100000 : c.shortFrames;
  run.seed = reliabilitySeed() + c.seedOffset;
  long long towerFrames = 0, restingBallFrames = 0;
  const test::MonkeyReport report = test::runMonkey(
      run, platform.settings(),
      {test::storedValuesStayValid(platform.store()), test::towerStaysConsistent(&towerFrames),
       test::pathStaysConsistent(&restingBallFrames)});
  EXPECT_EQ(report.failure, "") << "seed " << run.seed << ", fill " << report.fillPercent << " %";
  EXPECT_EQ(report.frames, run.frames);
  EXPECT_FALSE(report.controlsClicked.empty()) << "the monkey found no control to click";
  // The game's own checks must have had something to check.
  if (c.home == std::string("tower")) {
    EXPECT_GT(towerFrames, run.frames / 2);
  }
  if (c.home == std::string("path")) {
    EXPECT_GT(restingBallFrames, 0);
  }
  std::printf("%s: %lld frames, %lld gestures, %zu controls clicked, %d scene changes, fill %d %%, slowest frame %.1f ms, "
              "tower checked in %lld frames, a resting ball in %lld, under a full-screen ad %lld, overlay otherwise %lld\n",
              c.name, report.frames, report.gestures, report.controlsClicked.size(), report.scenesLoaded,
              report.fillPercent, report.slowestFrameSeconds * 1000, towerFrames, restingBallFrames, report.framesUnderAd,
              report.framesWithBanner);
  std::string never;
  for (const std::string& name : report.controlsNeverClicked) never += " " + name;
  if (!never.empty()) std::printf("  seen, never clicked:%s\n", never.c_str());
}

INSTANTIATE_TEST_SUITE_P(Games, Monkey,
                         ::testing::Values(MonkeyCase{"Launcher", "launcher", {"launcher", "tower", "path"}, 600, 0},
                                           MonkeyCase{"Tower", "tower", {"tower"}, 1200, 1},
                                           MonkeyCase{"Path", "path", {"path"}, 1200, 2}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace tg
