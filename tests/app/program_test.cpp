// The installed program as a user meets it: without a display the windowed run refuses at
// once and names --headless; --version answers; a windowed run keeps the sound libraries'
// console messages out of the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "tests/app/run_program.h"

namespace tg {
namespace {

using test::runProgram;
using test::TempDirectory;

struct NoDisplay {
  const char* name;
  std::vector<std::string> environment;  // after `env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER`
  const char* reason;
};
void PrintTo(const NoDisplay& c, std::ostream* os) { *os << c.name; }

class WindowedRunWithoutDisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(WindowedRunWithoutDisplay, ExitsWithAnErrorNamingHeadless) {
  TempDirectory data;
  // SDL's display probe loads and unloads system libraries that keep what they allocated; the
  // leak checker of a sanitizer build cannot even name them, so it stays off for this child.
  std::vector<std::string> prefix{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
  prefix.insert(prefix.end(), GetParam().environment.begin(), GetParam().environment.end());
  // A run that wrongly went on unseen would end after these frames with success.
  const auto r = runProgram(prefix, {"--frames", "120", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("--headless"), std::string::npos) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find(GetParam().reason), std::string::npos) << r.errorOutput;
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowedRunWithoutDisplay,
                         ::testing::Values(NoDisplay{"NoneSet", {}, "no display"},
                                           NoDisplay{"UnreachableServer", {"DISPLAY=:64999"}, "no display"}),
                         [](const ::testing::TestParamInfo<NoDisplay>& p) { return std::string(p.param.name); });

TEST(Program, HeadlessNeedsNoDisplay) {
  TempDirectory data;
  const auto r = runProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
                            {"--headless", "--frames", "3", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
}

TEST(Program, AStillNeedsAHeadlessRun) {
  const auto r = runProgram({}, {"--still", "x.png"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errorOutput.find("--headless"), std::string::npos) << r.errorOutput;
}

TEST(Program, VersionIsAnswered) {
  const auto r = runProgram({"sh", "-c", "\"$0\" --version >&2"}, {});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  EXPECT_EQ(r.errorOutput.rfind("teeterglide ", 0), 0u) << r.errorOutput;
}

TEST(Program, AWindowedRunPrintsNothingOfTheSoundLibraries) {
  if (!test::xvfbAvailable()) GTEST_SKIP() << "no Xvfb";
  TempDirectory data;
  // SDL's own choice of sound driver, as a player's run makes it (an empty name means none given).
  const auto r = test::runTeeterglideUnderXvfb({"--frames", "3", "--data-dir", data.path()}, {"SDL_AUDIODRIVER="});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  // A machine without a sound card or sound server still has a quiet terminal.
  for (const char* noise : {"ALSA", "XDG_RUNTIME_DIR", "jack", "Jack", "pulse"})
    EXPECT_EQ(r.errorOutput.find(noise), std::string::npos) << r.errorOutput;
}

TEST(Program, EscInAGameOpensTheLauncherAndEscThereQuits) {
  if (!test::xvfbAvailable() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs Xvfb and xdotool";
  TempDirectory dir;
  const std::string shot = dir.path() + "/never.png", mark = dir.path() + "/after-first-esc";
  // The first Esc leaves the game for the launcher: the window stays. The second quits, long
  // before the frame that would write the screenshot.
  const std::string keys =
      "w=$(timeout 20 xdotool search --sync --onlyvisible --name 'Teeter' | head -n 1) && sleep 1 && "
      "xdotool key --window \"$w\" Escape && sleep 2 && "
      "(xdotool search --onlyvisible --name 'Teeter' >/dev/null && echo open > '" + mark + "'); "
      "xdotool key --window \"$w\" Escape";
  const auto r = test::runTeeterglideUnderXvfbBeside(
      {"--game", "path", "--frames", "1500", "--screenshot", shot, "--data-dir", dir.path() + "/data"}, keys);
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  std::string seen;
  std::ifstream(mark) >> seen;
  EXPECT_EQ(seen, "open") << "one Esc in a game does not quit";
  EXPECT_FALSE(std::filesystem::exists(shot)) << "the second Esc quit the program";
}

}  // namespace
}  // namespace tg
