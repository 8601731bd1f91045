// Core's interstitial pacing gate over "PREVAD".
#include <gtest/gtest.h>

#include <limits>

#include "tests/services/ad_test_fixture.h"

namespace tg {
namespace {

// Checks how old the stored "PREVAD" date must be before Core::AllowInterstitial lets an
// interstitial through. A table of cases feeds one parameterised test, which stores a date
// relative to the test clock and asks the gate once with a given threshold in minutes. The plain
// tests then cover values that cannot be read, a date ahead of the clock, and the date that
// FakeViewInterstitial stores.
struct GateCase {
  const char* name;
  int prevadSecondsAgo;  // negative: in the future
  float forceMinutesDif;
  bool allowed;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class PacingGate : public AdServicesTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PacingGate, ComparesElapsedMinutesWithTheThreshold) {
  setPrevadSecondsAgo(GetParam().prevadSecondsAgo);
  EXPECT_EQ(Core::AllowInterstitial(GetParam().forceMinutesDif), GetParam().allowed);
  // The clock has not moved since the date was stored, so formatting the same instant again must
  // give the same text.
  EXPECT_EQ(prevad(), formatDateText(platform.clock().now() - std::chrono::seconds(GetParam().prevadSecondsAgo)))
      << "the gate never writes";
}

// A threshold of 0 acts as one minute, so 59 seconds is refused and 60 passes. 2.5f means 150
// seconds, hence the refusal at 120. NaN compares false with every number, so a bare "elapsed <
// threshold" test would let it through; its case pins a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, PacingGate,
    ::testing::Values(GateCase{"At59Seconds", 59, 0, false}, GateCase{"At60SecondsEqualityPasses", 60, 0, true},
                      GateCase{"NegativeUsesOneMinuteAt59", 59, -3, false},
                      GateCase{"NegativeUsesOneMinuteAt60", 60, -3, true},
                      GateCase{"ForcedTwoAndAHalfAtTwoMinutes", 120, 2.5f, false},
                      GateCase{"ForcedTwoAndAHalfReached", 150, 2.5f, true},
                      GateCase{"NaNUsesOneMinute", 59, std::numeric_limits<float>::quiet_NaN(), false},
                      GateCase{"InTheFuture", -60, 0, false}, GateCase{"FarInTheFuture", -86400, 0, false}),
    [](const ::testing::TestParamInfo<GateCase>& p) { return std::string(p.param.name); });

TEST_F(AdServicesTest, GateAllowsWhenPrevadCannotBeRead) {
  for (const char* text : {"", "yesterday", "13/45/2024 99:99:99", "03/10/2024 12:00:00 garbage"}) {
    SCOPED_TRACE(text);
    platform.store().setString(keys::kPreviousAd, text);
    EXPECT_TRUE(Core::AllowInterstitial(0));
  }
  platform.store().setInt(keys::kPreviousAd, 5);  // an integer where the date should be
  EXPECT_TRUE(Core::AllowInterstitial(0));
}

TEST_F(AdServicesTest, GateInTheFutureOpensOnceTheClockHasCaughtUpAndTheThresholdPassed) {
  // The date lies 120 seconds ahead. After 179 seconds it is only 59 seconds old and still
  // refused; at 180 it is 60 seconds old and passes.
  setPrevadSecondsAgo(-120);
  platform.clock().advance(std::chrono::seconds(179));
  EXPECT_FALSE(Core::AllowInterstitial(0));
  platform.clock().advance(std::chrono::seconds(1));
  EXPECT_TRUE(Core::AllowInterstitial(0));
}

TEST_F(AdServicesTest, FakeViewClosesTheGateForAMinute) {
  // The defaults include a "PREVAD" five minutes old, so the gate starts open and the later
  // refusal can only come from the fake view.
  Core::InitPreferences();
  ASSERT_TRUE(Core::AllowInterstitial(0));
  Core::FakeViewInterstitial();
  EXPECT_FALSE(Core::AllowInterstitial(0));
  platform.clock().advance(std::chrono::seconds(59));
  EXPECT_FALSE(Core::AllowInterstitial(0));
  platform.clock().advance(std::chrono::seconds(1));
  EXPECT_TRUE(Core::AllowInterstitial(0));
}

}  // namespace
}  // namespace tg
