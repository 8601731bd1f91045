// The writes to one key that wait for the disk are kept as one change: composing them must
// give what writing them one by one gives, applied to whatever the disk then holds.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/store/preference_change.h"
#include "platform/sys/random.h"

namespace tg {
namespace {

using C = PreferenceChange;

int32_t oneByOne(const std::vector<C>& writes, int32_t stored) {
  for (const C& w : writes) stored = w.resultFor(stored);
  return stored;
}

C composed(const std::vector<C>& writes) {
  C all = writes.front();
  for (size_t i = 1; i < writes.size(); ++i) all = all.then(writes[i]);
  return all;
}

TEST(PreferenceChange, AddsAndRaisesComposeAsWrittenOneByOne) {
  // Random runs of additions, raises and settings, applied to random stored values, well
  // inside the range (at its ends a sum of additions may stop where single steps would not).
  Random random(7);
  for (int run = 0; run < 2000; ++run) {
    std::vector<C> writes;
    const int count = random.range(1, 8);
    for (int i = 0; i < count; ++i) {
      switch (random.range(0, 4)) {
        case 0: writes.push_back(C::add(random.range(-500, 500))); break;
        case 1: writes.push_back(C::raiseTo(random.range(-300, 3000))); break;
        case 2: writes.push_back(C::setInt(random.range(-1000, 1000))); break;
        default: writes.push_back(C::add(random.range(0, 60))); break;
      }
    }
    const C all = composed(writes);
    for (int32_t stored : {0, -40, 17, 2500, random.range(-5000, 5000)}) {
      ASSERT_EQ(all.resultFor(stored), oneByOne(writes, stored)) << "run " << run << " on " << stored;
    }
  }
}

TEST(PreferenceChange, BalancesStopAtTheEndsOfTheRangeAndLevelsNeverGoBack) {
  EXPECT_EQ(C::add(45).resultFor(INT32_MAX - 10), INT32_MAX);
  EXPECT_EQ(C::add(-45).resultFor(INT32_MIN + 10), INT32_MIN);
  EXPECT_EQ(C::add(10).then(C::add(INT32_MAX)).resultFor(5), INT32_MAX);
  EXPECT_EQ(C::raiseTo(23).resultFor(25), 25) << "another copy is further on";
  EXPECT_EQ(C::raiseTo(23).resultFor(22), 23);
  EXPECT_EQ(C::raiseTo(23).then(C::raiseTo(22)).resultFor(0), 23);
  EXPECT_EQ(C::raiseTo(23).then(C::add(5)).resultFor(40), 45) << "the raise waits for what the disk holds";
}

TEST(PreferenceChange, TheLastSettingWinsAndTextKeepsItsType) {
  const C text = C::setInt(5).then(C::setText("7"));
  EXPECT_TRUE(text.writesText());
  EXPECT_EQ(text.text(), "7");
  EXPECT_FALSE(text.adjusts());
  const C back = text.then(C::add(3));
  EXPECT_FALSE(back.writesText()) << "an addition makes an integer of it";
  EXPECT_FALSE(back.adjusts()) << "and no longer depends on the stored value";
  EXPECT_EQ(back.resultFor(1000), 10);
  EXPECT_EQ(C::setText("words").then(C::add(3)).resultFor(1000), 3) << "text that is no number counts as 0";
}

TEST(PreferenceChange, DescribesWhatWouldBeLost) {
  EXPECT_EQ(C::add(45).then(C::add(45)).describe(), "+ 90");
  EXPECT_EQ(C::add(-300).describe(), "- 300");
  EXPECT_EQ(C::raiseTo(23).describe(), "at least 23");
  EXPECT_EQ(C::add(45).then(C::raiseTo(3)).describe(), "+ 45, at least 3");
  EXPECT_EQ(C::setInt(120).describe(), "= 120");
  EXPECT_EQ(C::setText("01/02/2025 03:04:05").describe(), "= '01/02/2025 03:04:05'");
}

}  // namespace
}  // namespace tg
