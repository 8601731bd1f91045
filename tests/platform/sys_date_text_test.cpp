// Stored dates: written from UTC in the locale's short date and long time,
// read back exactly, and anything else refused.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sys/date_text.h"
#include "platform/sys/utc_clock.h"

namespace tg {
namespace {

using namespace std::chrono;
using Clock = system_clock;

TEST(DateText, RoundTripOfTheRealTimeIsWithinOneSecond) {
  UtcClock clock;
  const Clock::time_point now = clock.now();
  auto back = parseDateText(formatDateText(now));
  ASSERT_TRUE(back.has_value()) << formatDateText(now);
  EXPECT_LE(*back, now) << "the fraction is dropped, never rounded up";
  EXPECT_LT(now - *back, 1s);
}

TEST(DateText, CLocaleWritesFourDigitYearsAndNoZone) {
  auto c = DateTextFormat::forLocale("C");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->pattern(), "%m/%d/%Y %H:%M:%S");
  const Clock::time_point t = sys_days{2069y / 6 / 30} + 13h + 4min + 5s + 900ms;
  EXPECT_EQ(c->format(t), "06/30/2069 13:04:05");
  EXPECT_EQ(c->format(sys_days{1999y / 12 / 31} + 23h + 59min + 59s), "12/31/1999 23:59:59");
}

// Each installed locale must read back exactly what it wrote, across
// centuries, leap days and both halves of a twelve-hour clock.
class DateTextLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(DateTextLocale, RoundTripsAreExactToTheSecond) {
  auto format = DateTextFormat::forLocale(GetParam());
  if (!format) GTEST_SKIP() << GetParam() << " is not installed on this machine";
  EXPECT_EQ(format->pattern().find("%y"), std::string::npos) << format->pattern();
  const sys_seconds samples[] = {
      sys_days{1970y / 1 / 1},
      sys_days{1969y / 12 / 31} + 23h + 59min + 59s,
      sys_days{2000y / 2 / 29} + 12h,
      sys_days{2024y / 12 / 31} + 23h + 59min + 59s,
      sys_days{2025y / 3 / 9} + 0h + 0min + 1s,
      sys_days{2038y / 1 / 19} + 3h + 14min + 8s,
      sys_days{2068y / 7 / 4} + 12h + 30min,
      sys_days{2099y / 11 / 5} + 1h + 2min + 3s,
  };
  for (sys_seconds sample : samples) {
    const std::string text = format->format(sample);
    auto back = format->parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, sample) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DateTextLocale,
                         ::testing::Values("C", "C.UTF-8", "POSIX", "en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"),
                         [](const auto& each) {
                           std::string name;
                           for (const char* c = each.param; *c; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST(DateText, LocaleThatIsNotInstalledIsNotOffered) {
  EXPECT_FALSE(DateTextFormat::forLocale("xx_NOWHERE.UTF-8").has_value());
}

TEST(DateText, TextThatIsNotExactlyOneDateDoesNotParse) {
  auto c = DateTextFormat::forLocale("C");
  ASSERT_TRUE(c.has_value());
  const std::string unparsable[] = {
      "",
      " ",
      "garbage",
      "06/30/2025",
      "13:04:05",
      "06/30/2025 13:04:05 trailing",
      "06/30/2025 13:04:05Z",
      "13/01/2025 00:00:00",  // month 13
      "00/10/2025 00:00:00",  // month 0
      "02/30/2025 00:00:00",  // no such day
      "02/29/2025 00:00:00",  // not a leap year
      "06/31/2025 00:00:00",
      "06/00/2025 00:00:00",
      "06/30/2025 24:00:00",
      "06/30/2025 23:60:00",
      "06/30/2025 23:59:60",
      "2025-06-30 13:04:05",
      "01/01/3000 00:00:00",  // beyond what the clock can hold
      "12/31/1600 23:59:59",
      std::string("06/30/2025 13:04:05\0junk", 24),
  };
  for (const auto& text : unparsable) {
    EXPECT_FALSE(c->parse(text).has_value()) << "'" << text << "'";
  }
  EXPECT_TRUE(c->parse("02/29/2024 00:00:00").has_value()) << "a real leap day";
}

TEST(DateText, ElapsedTimeAcrossTheOneMinuteMark) {
  // A reader asking "a minute or more?" must say no at 59 s and yes at 60 s,
  // also when now carries a fraction of a second.
  ManualUtcClock clock(sys_days{2025y / 1 / 1} + 10h + 250ms);
  const auto written59 = parseDateText(formatDateText(clock.now() - 59s));
  const auto written60 = parseDateText(formatDateText(clock.now() - 60s));
  ASSERT_TRUE(written59 && written60);
  EXPECT_LT(minutesBetween(*written59, clock.now()), 1.0);
  EXPECT_GE(minutesBetween(*written60, clock.now()), 1.0);

  clock.advance(90s);
  EXPECT_DOUBLE_EQ(minutesBetween(*written60, clock.now()), 2.5 + 0.25 / 60.0);
  EXPECT_DOUBLE_EQ(hoursBetween(clock.now(), clock.now() - 90min), -1.5);
  EXPECT_DOUBLE_EQ(hoursBetween(sys_days{2025y / 1 / 1}, sys_days{2025y / 1 / 2}), 24.0);
}

}  // namespace
}  // namespace tg
