// The load cycle the sandbox networks' interstitials and rewarded videos share: above all,
// that a load finishing late (its completion arriving after a newer load started) leaves
// the ad as it is, for either kind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ads/sandbox_ad_state.h"

namespace tg {
namespace {

using Phase = SandboxAdState::Phase;
using Reload = SandboxAdState::Reload;

struct AdKind {
  const char* name;
  Reload reload;  // as the primary network's objects of that kind take loads
};
void PrintTo(const AdKind& kind, std::ostream* out) { *out << kind.name; }

class SandboxAdCycle : public ::testing::TestWithParam<AdKind> {
 protected:
  SandboxAdState state{GetParam().reload};

  // Loads, shows and closes one ad; returns the number of that load.
  uint64_t loadShowAndClose() {
    const auto load = state.startLoad();
    EXPECT_TRUE(load.has_value());
    EXPECT_TRUE(state.finishLoad(*load, true));
    EXPECT_TRUE(state.startShow());
    EXPECT_TRUE(state.endShow());
    return load.value_or(0);
  }
};

TEST_P(SandboxAdCycle, ALoadFinishingLateChangesNothing) {
  const uint64_t old = loadShowAndClose();
  const auto current = state.startLoad();
  ASSERT_TRUE(current.has_value());

  // The old load's completion, arriving now with an ad, must not pass for the current one.
  EXPECT_FALSE(state.finishLoad(old, true));
  EXPECT_EQ(state.phase(), Phase::Loading);
  EXPECT_FALSE(state.startShow());

  // The current load still ends the wait, here without an ad.
  EXPECT_TRUE(state.finishLoad(*current, false));
  EXPECT_EQ(state.phase(), Phase::Idle);
  // And once it has, its own completion arriving a second time changes nothing either.
  EXPECT_FALSE(state.finishLoad(*current, true));
  EXPECT_EQ(state.phase(), Phase::Idle);
}

TEST_P(SandboxAdCycle, ALoadFinishingWhileOnScreenOrDestroyedChangesNothing) {
  const auto load = state.startLoad();
  ASSERT_TRUE(load.has_value());
  ASSERT_TRUE(state.finishLoad(*load, true));
  ASSERT_TRUE(state.startShow());
  EXPECT_FALSE(state.startLoad().has_value());  // no load while on screen
  EXPECT_FALSE(state.finishLoad(*load, false));
  EXPECT_EQ(state.phase(), Phase::Showing);

  EXPECT_TRUE(state.destroy());
  EXPECT_FALSE(state.destroy());
  EXPECT_FALSE(state.startLoad().has_value());
  EXPECT_FALSE(state.finishLoad(*load, true));
  EXPECT_FALSE(state.endShow());
  EXPECT_EQ(state.phase(), Phase::Destroyed);
}

TEST_P(SandboxAdCycle, OnlyAnAdLoadedIsShownAndOnlyOneOnScreenCloses) {
  EXPECT_FALSE(state.startShow());
  EXPECT_FALSE(state.endShow());
  const auto load = state.startLoad();
  ASSERT_TRUE(load.has_value());
  EXPECT_FALSE(state.startLoad().has_value());  // one load at a time
  EXPECT_FALSE(state.startShow());
  ASSERT_TRUE(state.finishLoad(*load, true));
  EXPECT_TRUE(state.is(Phase::Loaded));
  EXPECT_TRUE(state.startShow());
  EXPECT_FALSE(state.startShow());
  EXPECT_TRUE(state.endShow());
  EXPECT_FALSE(state.endShow());
  EXPECT_EQ(state.phase(), Phase::Idle);
}

TEST_P(SandboxAdCycle, ALoadedAdTakesAnotherLoadOnlyWhereTheKindReloads) {
  const auto first = state.startLoad();
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(state.finishLoad(*first, true));
  const auto again = state.startLoad();
  if (GetParam().reload == Reload::AlsoWhenLoaded) {
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(state.phase(), Phase::Loading);
    EXPECT_FALSE(state.finishLoad(*first, true));  // the first load's ad is not this one
    EXPECT_TRUE(state.finishLoad(*again, true));
  } else {
    EXPECT_FALSE(again.has_value());
  }
  EXPECT_EQ(state.phase(), Phase::Loaded);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SandboxAdCycle,
                         ::testing::Values(AdKind{"Interstitial", Reload::AlsoWhenLoaded},
                                           AdKind{"RewardedVideo", Reload::OnlyWhenIdle}),
                         [](const ::testing::TestParamInfo<AdKind>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tg
