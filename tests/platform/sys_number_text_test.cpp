// Numbers as text where the C++ library lacks floating-point from_chars/to_chars (the browser
// build): the stand-ins must answer exactly as the standard library does here.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/sys/number_text.h"

namespace tg {
namespace {

// Runs the number_text functions side by side with std::from_chars and std::to_chars and expects
// the same answers, so the standard library of the test machine is the reference. Parsing is
// compared by error code, stopping point and value, for double and again for float. Writing is
// compared by the exact characters, first for chosen floats and then for a sweep over thirteen
// powers of ten.
TEST(NumberText, ParsingAgreesWithFromChars) {
  const char* const texts[] = {
      "0", "-0", "1", "0.25", "-3.5", "12.", ".5", "1e3", "1E-3", "2.5e+2", "1e", "1e+", "-", ".", "",
      "+1",   // no plus sign
      " 1",   // no blanks
      "0x1p3", "0x10",  // hexadecimal is not the general format: "0" then stop
      "inf", "-Infinity", "INF", "nan", "nan(123)", "nanx", "in", "infinit",
      "1e400", "-1e400", "1e-400",  // out of range
      "123abc", "4.0.1", "1e5e5", "00012", "1_000",
      "0.1000000000000000055511151231257827", "3.4028235e38", "1.17549435e-38", "4.9e-324",
  };
  for (const char* text : texts) {
    const char* end = text + std::strlen(text);
    {
      // Both start from the same 7 because from_chars leaves its value alone on failure. A parser
      // that wrote 0 for "abc"-like input such as "-" would then differ from the expected 7.
      double expected = 7, got = 7;
      const auto e = std::from_chars(text, end, expected);
      const auto g = number_text::parseFloatingPoint(text, end, got);
      EXPECT_EQ(g.ec, e.ec) << '"' << text << '"';
      // The stopping point matters as much as the value: "1e5e5" is read up to offset 3, "1e+" and
      // "0x10" up to offset 1.
      EXPECT_EQ(g.ptr - text, e.ptr - text) << '"' << text << '"';
      // NaN is unequal to itself, so it needs a check of its own.
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
      } else {
        EXPECT_EQ(got, expected) << '"' << text << '"';
        // -0 equals 0 in a comparison, so the sign of "-0" shows up here alone.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << '"' << text << '"';
      }
    }
    // Float gets its own pass because its range is narrower: 4.9e-324 is still a double but too
    // small for a float.
    float expected = 7, got = 7;
    const auto e = std::from_chars(text, end, expected);
    const auto g = number_text::parseFloatingPoint(text, end, got);
    EXPECT_EQ(g.ec, e.ec) << "float \"" << text << '"';
    EXPECT_EQ(g.ptr - text, e.ptr - text) << "float \"" << text << '"';
    if (!std::isnan(expected)) {
      EXPECT_EQ(got, expected) << "float \"" << text << '"';
    }
  }
}

TEST(NumberText, ShortestTextAgreesWithToChars) {
  // With no format given, to_chars picks the shorter of fixed and scientific text, and fixed on a
  // tie. So 1e5f becomes "1e+05" (5 characters against 6), while 0.001f stays "0.001" (5 against
  // 5).
  const float values[] = {0.0f, -0.0f, 1, -1, 3.5f, 0.1f, 0.1234567f, 1.0f / 3, 100, 1e5f, 123456, 1234567,
                          123456792.0f, 1e10f, 0.001f, 0.0001f, 1.5e-5f, 2e-7f, 65504, 16777216, 16777218,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 7.0e-45f, 0.3f, 2.0f / 3, 1e-3f * 7};
  for (float v : values) {
    char expected[64], got[64];
    const auto e = std::to_chars(expected, expected + sizeof expected, v);
    const auto g = number_text::shortestText(got, got + sizeof got, v);
    // The functions write no terminating NUL, so the text ends at the returned pointer.
    EXPECT_EQ(std::string(got, g.ptr), std::string(expected, e.ptr)) << v;
  }
  // Floats from 1e-6 to 1e7 a step of 0.07 per cent apart, in both signs.
  for (float v = 1e-6f; v < 1e7f; v = std::nextafter(v * 1.0007f, 1e30f)) {
    for (float s : {v, -v}) {
      char expected[64], got[64];
      const auto e = std::to_chars(expected, expected + sizeof expected, s);
      const auto g = number_text::shortestText(got, got + sizeof got, s);
      // An assertion that stops at the first difference, as the sweep makes tens of thousands of
      // comparisons.
      ASSERT_EQ(std::string(got, g.ptr), std::string(expected, e.ptr)) << s;
    }
  }
  char tiny[3];
  // "0.125" takes five characters and the buffer has three, so the call has to report the lack of
  // room.
  EXPECT_EQ(number_text::shortestText(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace tg
