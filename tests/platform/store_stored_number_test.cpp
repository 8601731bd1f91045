// A number a store holds as text or as a real number (a store edited by hand) reads as that
// number, cut towards zero and held inside the 32-bit range; anything else is not a number.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/store/stored_number.h"

namespace tg {
namespace {

// One row of the table below: `name` ends the generated test's name, and a `number` of nullopt
// means the text must be refused.
struct TextCase {
  const char* name;
  const char* text;
  std::optional<int32_t> number;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `TextCase`.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class NumberFromText : public ::testing::TestWithParam<TextCase> {};

// Optionals are compared, so a refused text never passes for 0: "1e-999" must give 0, while ""
// must give nullopt.
TEST_P(NumberFromText, ReadsAsExpected) {
  EXPECT_EQ(integerFromText(GetParam().text), GetParam().number) << "'" << GetParam().text << "'";
}

// Row names must be unique and hold only letters, digits or underscores, since the lambda puts
// them into test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberFromText,
    ::testing::Values(TextCase{"Whole", "1234", 1234}, TextCase{"Negative", "-12", -12}, TextCase{"Plus", "+4", 4},
                      TextCase{"Blanks", "  12\t", 12}, TextCase{"Real", "1234.5", 1234},
                      TextCase{"NegativeRealTowardsZero", "-7.9", -7}, TextCase{"Exponent", "1e3", 1000},
                      TextCase{"AboveTheRange", "99999999999", INT32_MAX},
                      TextCase{"BelowTheRange", "-99999999999", INT32_MIN},
                      TextCase{"BeyondWholeNumbers", "123456789012345678901234567890", INT32_MAX},
                      TextCase{"BeyondDoubles", "-1e999", INT32_MIN}, TextCase{"Tiny", "1e-999", 0},
                      TextCase{"Word", "abc", std::nullopt}, TextCase{"Empty", "", std::nullopt},
                      TextCase{"OnlyBlanks", "   ", std::nullopt}, TextCase{"Trailing", "12 coins", std::nullopt},
                      TextCase{"Hexadecimal", "0x10", std::nullopt}, TextCase{"NotANumber", "nan", std::nullopt},
                      TextCase{"Infinity", "inf", std::nullopt}, TextCase{"TwoSigns", "+-5", std::nullopt},
                      TextCase{"LoneSign", "-", std::nullopt}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(NumberFromStoredValue, RealsAndWideIntegersAreCutAndHeldInRange) {
  EXPECT_EQ(integerFromReal(1234.5), 1234);
  // Tells cutting from flooring, which would give -1.
  EXPECT_EQ(integerFromReal(-0.5), 0);
  EXPECT_EQ(integerFromReal(3e10), INT32_MAX);
  EXPECT_EQ(integerFromReal(-3e10), INT32_MIN);
  // Above INT32_MAX as a real, yet cutting the fraction alone already lands on 2147483647.
  EXPECT_EQ(integerFromReal(2147483647.9), INT32_MAX);
  // A real NaN reads as 0, unlike the text "nan", which is refused.
  EXPECT_EQ(integerFromReal(std::numeric_limits<double>::quiet_NaN()), 0);
  // Widened before the addition, because INT32_MAX + 1 would overflow in 32 bits.
  EXPECT_EQ(integerFromWhole(int64_t(INT32_MAX) + 1), INT32_MAX);
  EXPECT_EQ(integerFromWhole(int64_t(INT32_MIN) - 1), INT32_MIN);
  EXPECT_EQ(integerFromWhole(-5), -5);
}

}  // namespace
}  // namespace tg
