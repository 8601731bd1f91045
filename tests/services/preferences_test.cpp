// First-start defaults written by Core::InitPreferences.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/services/ad_test_fixture.h"
#include "services/core.h"
#include "services/preference_keys.h"
#include "platform/sys/date_text.h"

namespace tg {
namespace {

using namespace std::chrono_literals;

// Checks what Core::InitPreferences leaves in the store, by running it and reading the keys back.
// The rule under test is that a key is written only while it is missing, so the tests start from
// an empty store, from one already filled and changed, and from one holding just the install date.
// The two dates are stored as text and parsed again before they are compared with the test clock.
class FirstStart : public AdServicesTest {};

TEST_F(FirstStart, WritesExactlyTheEightKeys) {
  Core::InitPreferences();
  auto& store = platform.store();
  // Vector equality depends on order, so this also relies on keys() listing the names
  // alphabetically.
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"INSTALLDATE", "POINTS", "PREVAD", "REWARD_STATUS",
                                                    "REWARD_TYPE", "SKIN", "SKIN0", "SOUND_ON"}));
  EXPECT_EQ(store.getInt("SOUND_ON"), 1);
  EXPECT_EQ(store.getInt("REWARD_STATUS"), 0);
  EXPECT_EQ(store.getInt("REWARD_TYPE"), 1);
  EXPECT_EQ(store.getInt("SKIN"), 0);
  EXPECT_EQ(store.getInt("SKIN0"), 1);
  EXPECT_EQ(store.getInt("POINTS"), 0);
  EXPECT_FALSE(store.hasKey("SKIN1")) << "only the first design or skin is owned";
  EXPECT_FALSE(store.hasKey("COINS"));
  EXPECT_FALSE(store.hasKey("LVL"));

  const auto install = parseDateText(store.getString("INSTALLDATE"));
  const auto previous = parseDateText(store.getString("PREVAD"));
  // Both optionals are dereferenced below, so the test has to stop here if either text does not
  // parse.
  ASSERT_TRUE(install && previous);
  EXPECT_EQ(*install, platform.clock().now());
  EXPECT_EQ(*install - *previous, 5min);
  EXPECT_TRUE(Core::AllowInterstitial(0)) << "the first-start PREVAD is five minutes old";
}

TEST_F(FirstStart, DropsTheFractionOfASecondFromBothDates) {
  // The date text holds whole seconds, so the parsed install date falls 750 ms behind the clock.
  // Both dates lose the same fraction, which keeps the gap between them at exactly five minutes.
  platform.clock().advance(750ms);
  Core::InitPreferences();
  const auto install = parseDateText(platform.store().getString("INSTALLDATE"));
  const auto previous = parseDateText(platform.store().getString("PREVAD"));
  ASSERT_TRUE(install && previous);
  EXPECT_EQ(*install - *previous, 5min);
  EXPECT_LT(platform.clock().now() - *install, 1s);
}

TEST_F(FirstStart, ASecondCallChangesNothing) {
  Core::InitPreferences();
  auto& store = platform.store();
  // Each value here differs from its default, for example sound 0 instead of 1 and skin 4 instead
  // of 0, so a default written again would show.
  store.setInt("POINTS", 740);
  store.setInt("SOUND_ON", 0);
  store.setInt("REWARD_STATUS", -1);
  store.setInt("REWARD_TYPE", 2);
  store.setInt("SKIN", 4);
  store.setInt("SKIN0", 0);
  const std::string install = store.getString("INSTALLDATE");
  const std::string previous = store.getString("PREVAD");
  // Moves the clock so that a date written again would differ from the saved text.
  platform.clock().advance(3h);
  Core::InitPreferences();
  EXPECT_EQ(store.getInt("POINTS"), 740);
  EXPECT_EQ(store.getInt("SOUND_ON"), 0);
  EXPECT_EQ(store.getInt("REWARD_STATUS"), -1);
  EXPECT_EQ(store.getInt("REWARD_TYPE"), 2);
  EXPECT_EQ(store.getInt("SKIN"), 4);
  EXPECT_EQ(store.getInt("SKIN0"), 0);
  EXPECT_EQ(store.getString("INSTALLDATE"), install);
  EXPECT_EQ(store.getString("PREVAD"), previous);
  EXPECT_EQ(store.keys().size(), 8u);
}

TEST_F(FirstStart, KeepsAnInstallDateTheRatingPromptWroteAndFillsTheRest) {
  // Text that cannot be parsed still counts as present: the key's existence decides, not its
  // value. The other seven keys are added, making eight.
  platform.store().setString("INSTALLDATE", "not a date at all");
  Core::InitPreferences();
  EXPECT_EQ(platform.store().getString("INSTALLDATE"), "not a date at all");
  EXPECT_EQ(platform.store().keys().size(), 8u);
}

}  // namespace
}  // namespace tg
