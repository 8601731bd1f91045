// The bomb's timer on the plain model: the window it is drawn from, its warning about three
// real seconds ahead, the blast once its time has passed, the strength of each push.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/random.h"
#include "tower/rules/bomb_timer.h"

namespace tg::testing {
namespace {

constexpr float kGameSpeed = 3.5f;

TEST(BombTimer, TheWindowOf75To150RealSecondsIsDrawnInGameSeconds) {
  const int32_t earliest = BombTimer::toGameSeconds(75, kGameSpeed);
  const int32_t latest = BombTimer::toGameSeconds(150, kGameSpeed);
  EXPECT_EQ(earliest, 262) << "truncated";
  EXPECT_EQ(latest, 525);
  Random random(7);
  const double start = 40.25;
  for (int i = 0; i < 2000; ++i) {
    const float at = BombTimer::armedAt(gameMode::Boom, start, earliest, latest, random);
    ASSERT_GE(at - start, 262 - 1e-3);
    ASSERT_LT(at - start, 525) << "the latest end is left out";
  }
}

TEST(BombTimer, AClassicMatchHasNoBombAndDrawsNothing) {
  Random random(7), untouched(7);
  EXPECT_EQ(BombTimer::armedAt(gameMode::Classic, 10, 262, 525, random), BombTimer::kNone);
  EXPECT_EQ(random.next(), untouched.next()) << "the match's other draws stay as they were";
}

struct ClockCase {
  const char* name;
  double now;
  float explodeOn;
  bool warned;
  bool warningDue;
  bool blastDue;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
class BombClock : public ::testing::TestWithParam<ClockCase> {};

// A bomb at 300 at speed 3.5: the warning once game time passes 289.5, the blast once it
// passes 300; a spent (-1) or absent bomb does nothing.
TEST_P(BombClock, WarnsThreeRealSecondsAheadAndBlastsAfterItsTime) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(BombTimer::warningDue(c.now, c.explodeOn, c.warned, kGameSpeed), c.warningDue);
  EXPECT_EQ(BombTimer::blastDue(c.now, c.explodeOn), c.blastDue);
}

INSTANTIATE_TEST_SUITE_P(
    Times, BombClock,
    ::testing::Values(ClockCase{"LongBefore", 100, 300, false, false, false},
                      ClockCase{"AtTheWarningTime", 289.5, 300, false, false, false},
                      ClockCase{"JustPastTheWarningTime", 289.51, 300, false, true, false},
                      ClockCase{"WarnedAlready", 295, 300, true, false, false},
                      ClockCase{"AtTheBlastTime", 300, 300, true, false, false},
                      ClockCase{"JustPastTheBlastTime", 300.01, 300, true, false, true},
                      ClockCase{"PastTheBlastNeverWarned", 301, 300, false, true, true},
                      ClockCase{"Spent", 400, BombTimer::kNone, false, false, false},
                      ClockCase{"AtZero", 400, 0, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BombTimer, EachPushIsDrawnWithinThePowers) {
  Random random(3);
  float lowest = 100, highest = -100;
  for (int i = 0; i < 5000; ++i) {
    const float s = BombTimer::blastStrength(0.5f, 1, random);
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_LT(lowest, 0.52f) << "the whole range is used";
  EXPECT_GT(highest, 0.98f);
}

}  // namespace
}  // namespace tg::testing
