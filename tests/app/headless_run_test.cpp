// The real program, headless: every game runs its frames and exits cleanly; bad requests are
// refused with a message and the right exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/run_program.h"
#include "tests/support/case_name.h"

namespace tg {
namespace {

using test::runTeeterglide;
using test::TempDirectory;

// The parameter is the value handed to --game, and it also ends the test's name.
class HeadlessGame : public ::testing::TestWithParam<const char*> {};

TEST_P(HeadlessGame, RunsSixtyFramesAndExitsCleanly) {
  TempDirectory data;
  // The frame count lets the run end by itself, so an exit code of 0 means it got through all its
  // frames.
  const auto r = runTeeterglide({"--headless", "--frames", "60", "--game", GetParam(), "--data-dir", data.path(),
                                 "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  // The directory is new for this test, so the database can only come from this run. The exit code
  // alone would not show that --data-dir was followed.
  EXPECT_TRUE(std::filesystem::exists(data.path() + "/preferences.db")) << "the store was opened in --data-dir";
}

// GoogleTest allows only letters, digits and underscores in these names. The games listed here can
// serve as they stand; one with a dash would have to go through caseNameFrom, as the cases below
// do.
INSTANTIATE_TEST_SUITE_P(Games, HeadlessGame, ::testing::Values("tower", "path", "demo", "launcher", "conventions"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// `what` labels the case in test names and failures; `message` is a fragment looked for in the
// error output, not the whole of it.
struct RefusedCase {
  const char* what;
  std::vector<std::string> args;
  int exitCode;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedRun : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRun, SaysWhyAndExitsWithTheCode) {
  const RefusedCase& c = GetParam();
  TempDirectory data;
  std::vector<std::string> args = c.args;
  // This comes after the case's own arguments, so the empty data directory case gives the option
  // twice. Its expected message is about the empty value, not about the repetition.
  args.insert(args.end(), {"--data-dir", data.path()});
  const auto r = runTeeterglide(args);
  EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.errorOutput;
  // The rows share exit code 2, so only the message shows that the intended check refused the run
  // and not some other one.
  EXPECT_NE(r.errorOutput.find(c.message), std::string::npos) << c.what << ": " << r.errorOutput;
}

// The empty screenshot name row leaves out --headless, because the first row shows that pair being
// refused with a different message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRun,
    ::testing::Values(RefusedCase{"screenshot needs the window", {"--headless", "--screenshot", "x.png"}, 2, "needs the window"},
                      RefusedCase{"unknown game", {"--headless", "--game", "chess"}, 2, "no game named 'chess'"},
                      RefusedCase{"bad setting", {"--headless", "--set", "frameRateCap=fast"}, 2, "frameRateCap"},
                      RefusedCase{"unknown option", {"--headless", "--fly"}, 2, "unknown option"},
                      RefusedCase{"empty data directory", {"--headless", "--data-dir", ""}, 2, "--data-dir needs a directory"},
                      RefusedCase{"empty screenshot name", {"--screenshot", ""}, 2, "--screenshot needs a file name"},
                      RefusedCase{"empty still name", {"--headless", "--still", ""}, 2, "--still needs a file name"},
                      RefusedCase{"a tower too low", {"--headless", "--game", "tower", "--autoplay", "--floors", "1"}, 2,
                                  "--floors needs a whole number from 10 to 26, not '1'"},
                      RefusedCase{"a tower too high",
                                  {"--headless", "--game", "tower", "--autoplay", "--floors", "1000"}, 2,
                                  "--floors needs a whole number from 10 to 26, not '1000'"},
                      RefusedCase{"a bomb at no time",
                                  {"--headless", "--game", "tower", "--autoplay", "--bomb-at", "0"}, 2,
                                  "--bomb-at needs a whole number of seconds, 1 or more, not '0'"},
                      RefusedCase{"two games", {"--headless", "--game", "tower", "--game", "path"}, 2,
                                  "--game is given twice ('tower', then 'path')"}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return test::caseNameFrom(i.param.what); });

TEST(HeadlessStill, OneThatWouldNotFitInTheMemoryLeftIsRefusedBeforeTheRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // GTEST_SKIP returns from the test, so nothing below runs in a sanitizer build.
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
  TempDirectory data;
  const std::string still = data.path() + "/still.png";
  // Two gigabytes of address space: the largest still (a gigabyte for the picture alone, as
  // much again for its PNG) does not fit; an ordinary one does.
  const std::vector<std::string> limited = {"prlimit", "--as=2147483648"};
  // At 4 bytes a pixel, 16384 x 16384 comes to 1,073,741,824 bytes. Twice that is 2,147,483,648,
  // the whole limit, before the program has used any memory of its own.
  const auto huge = test::runProgram(limited, {"--headless", "--game", "tower", "--frames", "2", "--still", still,
                                               "--data-dir", data.path() + "/d", "--set", "headlessWidthPixels=16384",
                                               "--set", "headlessHeightPixels=16384"});
  // Code 1, where a malformed command line gives 2: the options are well formed, but this run
  // cannot hold the picture.
  EXPECT_EQ(huge.exitCode, 1) << huge.errorOutput;
  EXPECT_NE(huge.errorOutput.find("a still of 16384 x 16384 pixels needs about"), std::string::npos)
      << huge.errorOutput;
  // Must be checked before the second run, which writes to the same path.
  EXPECT_FALSE(std::filesystem::exists(still));
  // Same limit with the default size: success here shows that the size caused the refusal above,
  // not the limit itself.
  const auto normal = test::runProgram(limited, {"--headless", "--game", "tower", "--frames", "2", "--still", still,
                                                 "--data-dir", data.path() + "/d"});
  EXPECT_EQ(normal.exitCode, 0) << normal.errorOutput;
  EXPECT_TRUE(std::filesystem::exists(still));
}

// Bad input comes back in messages short and harmless: no terminal control reaches the
// terminal, a huge value is cut, and nothing is named twice.
TEST(HeadlessRun, BadInputIsShownEscapedShortAndOnce) {
  TempDirectory data;
  // One sequence sets the terminal's title and ends with a bell, the other clears the screen. A \x
  // escape swallows every hex digit after it, so the text following one must not start with 0-9 or
  // a-f.
  const std::string escape = "x\x1b]0;owned\x07\x1b[2J";
  // Far longer than the 400 bytes allowed below, so a message repeating it whole fails. It serves
  // as a setting's name and, with an x added, as a frame count that is no number.
  const std::string huge(100000, '7');
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--game", escape},
      {"--headless", "--set", "frameRateCap=" + escape},
      {"--headless", "--set", huge + "=1"},
      {"--headless", "--frames", huge + "x"},
      {"--headless", escape},
  };
  for (const auto& args : runs) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", data.path()});
    const auto r = runTeeterglide(all);
    EXPECT_EQ(r.exitCode, 2) << r.errorOutput;
    EXPECT_LT(r.errorOutput.size(), 400u) << r.errorOutput.substr(0, 400);
    // The cast matters where char is signed: a UTF-8 byte such as 0xE2 would be -30 and count as a
    // control byte, while unsigned it is 226.
    for (char c : r.errorOutput)
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a raw control byte " << int(c);
  }
  const auto named = runTeeterglide({"--headless", "--set", "frameRateCap=fast", "--data-dir", data.path()});
  // First and last position agree when the name occurs once. They also agree when it is absent;
  // the bad setting row of RefusedRun checks that it is there.
  EXPECT_EQ(named.errorOutput.find("frameRateCap"), named.errorOutput.rfind("frameRateCap")) << named.errorOutput;
}

TEST(HeadlessRun, AnUnusableDataDirectoryStopsTheProgramWithTheReason) {
  TempDirectory scratch;
  // A path below a regular file cannot be created by any user, so this fails even for root, which
  // a directory without write permission would not.
  const std::string notADirectory = scratch.path() + "/file";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(notADirectory) << "x";
  const auto r = runTeeterglide({"--headless", "--frames", "1", "--data-dir", notADirectory + "/sub"});
  EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("preferences"), std::string::npos) << r.errorOutput;
}

TEST(HeadlessRun, ARefusedEnvironmentSettingIsReportedAndTheRunGoesOn) {
  TempDirectory data;
  // env sets the variable for the started program only, so other tests do not see it. The same
  // kind of bad value given through --set ends the run with code 2.
  const auto r = test::runProgram({"env", "TEETERGLIDE_SHADOW_MAP_SIZE_PIXELS=huge"},
                                  {"--headless", "--frames", "2", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("TEETERGLIDE_SHADOW_MAP_SIZE_PIXELS"), std::string::npos) << r.errorOutput;
}

TEST(HeadlessRun, PreferencesWrittenInOneRunAreThereInTheNext) {
  // The demo scene's services write their first-start values; a second run opens the same file.
  TempDirectory data;
  // An assertion, because the size read next needs the file this run leaves behind.
  ASSERT_EQ(runTeeterglide({"--headless", "--frames", "2", "--game", "demo", "--data-dir", data.path()}).exitCode, 0);
  const auto size = std::filesystem::file_size(data.path() + "/preferences.db");
  const auto again = runTeeterglide({"--headless", "--frames", "2", "--game", "demo", "--data-dir", data.path()});
  EXPECT_EQ(again.exitCode, 0) << again.errorOutput;
  // Only sizes are compared: an unchanged or grown file passes, one cut back by the second run
  // fails.
  EXPECT_GE(std::filesystem::file_size(data.path() + "/preferences.db"), size);
}

}  // namespace
}  // namespace tg
