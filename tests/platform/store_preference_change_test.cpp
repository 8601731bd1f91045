// The writes to one key that wait for the disk are kept as one change: composing them must
// give what writing them one by one gives, applied to whatever the disk then holds.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "platform/store/preference_change.h"
#include "platform/sys/random.h"

namespace tg {
namespace {

using C = PreferenceChange;

// Checks that the waiting writes to one key can be folded into a single PreferenceChange without
// changing the outcome. oneByOne is the reference: it feeds each result into the next write, while
// composed folds the same list with then(), oldest first. The random test compares the two on
// several stored values. The tests after it pin down by exact numbers what random runs leave out
// or would not explain: the ends of the range, conditional values, text and descriptions.
int32_t oneByOne(const std::vector<C>& writes, std::optional<int32_t> stored) {
  for (const C& w : writes) stored = w.resultFor(stored);
  return stored.value_or(0);
}

// The list must not be empty, since front() of an empty vector is undefined. The callers' runs
// start at one write.
C composed(const std::vector<C>& writes) {
  C all = writes.front();
  for (size_t i = 1; i < writes.size(); ++i) all = all.then(writes[i]);
  return all;
}

TEST(PreferenceChange, AnyRunComposesIntoWhatWritingItOneByOneGives) {
  // Random runs of additions, raises, settings and first-start values, applied to an absent
  // key and to random stored values, well inside the range (at its ends a sum of additions
  // may stop where single steps would not).
  Random random(7);
  for (int run = 0; run < 3000; ++run) {
    std::vector<C> writes;
    const int count = random.range(1, 8);
    for (int i = 0; i < count; ++i) {
      // Whatever is above 4 lands in default, which gives additions an extra share of the run.
      switch (random.range(0, 6)) {
        case 0: writes.push_back(C::add(random.range(-500, 500))); break;
        case 1: writes.push_back(C::raiseTo(random.range(-300, 3000))); break;
        case 2: writes.push_back(C::setInt(random.range(-1000, 1000))); break;
        case 3: writes.push_back(C::intIfAbsent(random.range(-10, 10))); break;
        // The text is made of digits, so an addition that follows it has a number to build on.
        case 4: writes.push_back(C::textIfAbsent(std::to_string(random.range(0, 99)))); break;
        default: writes.push_back(C::add(random.range(0, 60))); break;
      }
    }
    const C all = composed(writes);
    // Raises aim between -300 and 3000, so against 0, -40 and 2500 they sometimes win and
    // sometimes change nothing.
    for (std::optional<int32_t> stored : {std::optional<int32_t>(), std::optional<int32_t>(0),
                                          std::optional<int32_t>(-40), std::optional<int32_t>(2500),
                                          std::optional<int32_t>(random.range(-5000, 5000))}) {
      ASSERT_EQ(all.resultFor(stored), oneByOne(writes, stored))
          << "run " << run << " on " << (stored ? std::to_string(*stored) : "absent") << ": " << all.describe();
    }
  }
}

TEST(PreferenceChange, BalancesStopAtTheEndsOfTheRangeAndLevelsNeverGoBack) {
  // The plain sum would be 35 past the largest value, so the result must stop there instead of
  // wrapping.
  EXPECT_EQ(C::add(45).resultFor(INT32_MAX - 10), INT32_MAX);
  EXPECT_EQ(C::add(-45).resultFor(INT32_MIN + 10), INT32_MIN);
  // Here the two additions already overflow when they are combined, before any stored value is
  // known.
  EXPECT_EQ(C::add(10).then(C::add(INT32_MAX)).resultFor(5), INT32_MAX);
  EXPECT_EQ(C::add(45).resultFor(std::nullopt), 45) << "an absent balance counts from 0";
  EXPECT_EQ(C::raiseTo(23).resultFor(25), 25) << "another copy is further on";
  EXPECT_EQ(C::raiseTo(23).resultFor(22), 23);
  EXPECT_EQ(C::raiseTo(23).then(C::raiseTo(22)).resultFor(0), 23);
  // Order counts: 40 is already above 23, so it stays and 5 is added. A raise fixed to 23 too
  // early would give 28.
  EXPECT_EQ(C::raiseTo(23).then(C::add(5)).resultFor(40), 45) << "the raise waits for what the disk holds";
}

TEST(PreferenceChange, AFirstStartValueNeverReplacesWhatIsThere) {
  const C first = C::intIfAbsent(1);
  EXPECT_TRUE(first.keepsPresentValue());
  EXPECT_EQ(first.resultFor(std::nullopt), 1);
  EXPECT_EQ(first.resultFor(23), 23) << "another copy stored the level meanwhile";
  // With 23 stored, the first value is skipped and the raise to 2 changes nothing. With the key
  // absent, 1 is taken and then raised to 2.
  EXPECT_EQ(first.then(C::raiseTo(2)).resultFor(23), 23);
  EXPECT_EQ(first.then(C::raiseTo(2)).resultFor(std::nullopt), 2);
  EXPECT_FALSE(first.then(C::raiseTo(2)).keepsPresentValue()) << "the raise is written either way";
  EXPECT_EQ(C::setInt(4).then(C::intIfAbsent(1)), C::setInt(4)) << "the key is there by then";
}

TEST(PreferenceChange, TheLastSettingWinsAndTextKeepsItsType) {
  const C text = C::setInt(5).then(C::setText("7"));
  EXPECT_TRUE(text.writesText());
  EXPECT_EQ(text.text(), "7");
  EXPECT_FALSE(text.dependsOnStored());
  // The text 7 is read as a number and 3 is added, giving 10. The stored 1000 plays no part,
  // because the setting before it replaced it.
  const C back = text.then(C::add(3));
  EXPECT_FALSE(back.writesText()) << "an addition makes an integer of it";
  EXPECT_FALSE(back.dependsOnStored());
  EXPECT_EQ(back.resultFor(1000), 10);
  EXPECT_EQ(C::setText("words").then(C::add(3)).resultFor(1000), 3) << "text that is no number counts as 0";
}

TEST(PreferenceChange, DescribesWhatWouldBeLost) {
  EXPECT_EQ(C::add(45).then(C::add(45)).describe(), "+ 90");
  EXPECT_EQ(C::add(-300).describe(), "- 300");
  EXPECT_EQ(C::raiseTo(23).describe(), "at least 23");
  // The parts are listed in the order they apply: a stored -100 becomes -55 and is then raised to
  // 3.
  EXPECT_EQ(C::add(45).then(C::raiseTo(3)).describe(), "+ 45, at least 3");
  EXPECT_EQ(C::setInt(120).describe(), "= 120");
  EXPECT_EQ(C::setText("01/02/2025 03:04:05").describe(), "= '01/02/2025 03:04:05'");
  EXPECT_EQ(C::intIfAbsent(1).describe(), "= 1 if absent");
}

}  // namespace
}  // namespace tg
