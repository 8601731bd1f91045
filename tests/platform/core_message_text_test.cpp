// Outside text in messages: escaped so that nothing reaches a terminal as a command, and cut
// to its start and end when long.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/message_text.h"

namespace tg {
namespace {

struct ShownCase {
  const char* name;
  std::string text;
  std::string shown;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

struct MessageText : ::testing::TestWithParam<ShownCase> {};

TEST_P(MessageText, ShowsTheTextSafely) { EXPECT_EQ(quotedForMessage(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageText,
    ::testing::Values(ShownCase{"PlainText", "tower", "'tower'"},
                      ShownCase{"TerminalEscape", "a\x1b]0;title\x07z", "'a\\x1b]0;title\\x07z'"},
                      ShownCase{"NewlineAndTab", "a\nb\tc", "'a\\nb\\tc'"},
                      ShownCase{"Delete", "a\x7f", "'a\\x7f'"},
                      ShownCase{"AccentedLettersStay", "caf\xc3\xa9 \xe5\xa1\x94", "'caf\xc3\xa9 \xe5\xa1\x94'"},
                      ShownCase{"EightBitControlIntroducer", "a\xc2\x9b" "2J", "'a\\xc2\\x9b2J'"},
                      ShownCase{"BrokenUtf8", "a\xff\xc3", "'a\\xff\\xc3'"},
                      ShownCase{"LongTextKeepsStartAndEnd", "START" + std::string(1000, '-') + "END",
                                "'START" + std::string(35, '-') + "..." + std::string(37, '-') + "END' (1008 bytes)"}),
    [](const ::testing::TestParamInfo<ShownCase>& i) { return std::string(i.param.name); });

TEST(MessageTextCut, NeverSplitsACharacterOrAnEscape) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\xc3\xa9\x1b";
  const std::string shown = messageExcerpt(text, 41);
  EXPECT_LE(shown.size(), 41u + 3 + 16);
  const std::string head = shown.substr(0, shown.find("..."));
  // Whole pieces only: an escape is four bytes, the letter two.
  EXPECT_EQ(head.size() % 6 == 0 || head.size() % 6 == 2, true) << head;
}

}  // namespace
}  // namespace tg
