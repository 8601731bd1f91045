// The autoplay line of a tower match, from the real program: a Boom match says when its bomb
// went off and whether the blast ended the match; a match that ended before the bomb, or a
// Classic one, names no bomb.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/run_program.h"
#include "tests/support/case_name.h"

namespace tg {
namespace {

struct BoomCase {
  const char* what;
  const char* mode;
  int floors;
  int bombAt;           // --bomb-at; 0: the game's own draw
  const char* ending;   // the line after "match 1: turns N, floors built N, coins N"
};
void PrintTo(const BoomCase& c, std::ostream* os) { *os << c.what; }

class AutoplayedMatchLine : public ::testing::TestWithParam<BoomCase> {};

TEST_P(AutoplayedMatchLine, SaysWhenTheBombWentOffAndHowTheMatchEnded) {
  const BoomCase& c = GetParam();
  test::TempDirectory data;
  std::vector<std::string> args = {"--headless", "--autoplay", "--game", "tower", "--mode", c.mode, "--floors",
                                   std::to_string(c.floors), "--seed", "3", "--data-dir", data.path()};
  if (c.bombAt > 0) args.insert(args.end(), {"--bomb-at", std::to_string(c.bombAt)});
  const test::ProgramResult r = test::runTeeterglide(args);
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  const std::string line = std::string("match 1: turns [0-9]+, floors built [0-9]+, coins [0-9]+") + c.ending + "\n";
  EXPECT_TRUE(std::regex_match(r.output, std::regex(line))) << c.what << ":\n" << r.output;
}

// A bomb set 5 real seconds in goes off on the first frame after: "bomb at 5.0 s" (or 5.1).
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayedMatchLine,
    ::testing::Values(
        BoomCase{"boom, 10 floors, blast ends it", "boom", 10, 5, ", bomb at 5\\.[01] s, ended: the bomb threw blocks to the ground"},
        BoomCase{"boom, 18 floors, blast ends it", "boom", 18, 5, ", bomb at 5\\.[01] s, ended: the bomb threw blocks to the ground"},
        BoomCase{"boom, 26 floors, blast ends it", "boom", 26, 5, ", bomb at 5\\.[01] s, ended: the bomb threw blocks to the ground"},
        BoomCase{"boom, a pull ends it before the bomb", "boom", 10, 900, ", ended: a block reached the ground"},
        BoomCase{"classic, no bomb", "classic", 10, 0, ", ended: a block reached the ground"}),
    [](const ::testing::TestParamInfo<BoomCase>& i) { return test::caseNameFrom(i.param.what); });

}  // namespace
}  // namespace tg
