// Short soak: each game plays itself headless through the real program for a
// match or a few levels and must end cleanly with one line each. In the
// AddressSanitizer build (CI) LeakSanitizer checks the child at its exit, so a
// leak fails this test. The long soak with its memory profile is tools/soak.sh.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/temp_folder.h"

namespace tg {
namespace {

struct Finished {
  int exitCode = -1;
  std::string output;
  std::string errors;
  long peakKilobytes = 0;
};

Finished runProgram(const std::vector<std::string>& args, const std::string& folder) {
  const std::string outFile = folder + "/out.txt", errFile = folder + "/err.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(TG_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
    execv(TG_BINARY, argv.data());
    _exit(127);
  }
  Finished f;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  f.peakKilobytes = usage.ru_maxrss;
  std::stringstream out, err;
  out << std::ifstream(outFile).rdbuf();
  err << std::ifstream(errFile).rdbuf();
  f.output = out.str();
  f.errors = err.str();
  return f;
}

// Lines that begin with `prefix` (the path game also prints each level's grid).
int linesStartingWith(const std::string& text, const std::string& prefix) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines += line.rfind(prefix, 0) == 0;
  return lines;
}

struct SoakCase {
  const char* name;
  std::vector<std::string> args;
  const char* resultLine;  // how each match's or level's line begins
  int lines;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name; }

class ShortSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ShortSoak, PlaysItselfAndEndsCleanly) {
  const SoakCase& c = GetParam();
  test::TempFolder folder;
  std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", folder.path() + "/data"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Finished f = runProgram(args, folder.path());
  ASSERT_EQ(f.exitCode, 0) << f.errors;
  EXPECT_EQ(linesStartingWith(f.output, c.resultLine), c.lines) << f.output;
  std::printf("%s: peak resident %ld MB\n", c.name, f.peakKilobytes / 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Games, ShortSoak,
    // Seed 1 makes a short 10-floor match (8 turns): a second of release time.
    ::testing::Values(
        SoakCase{"TowerOneMatch", {"--game", "tower", "--matches", "1", "--floors", "10", "--seed", "1"}, "match ", 1},
        SoakCase{"PathTenLevels", {"--game", "path", "--levels", "10", "--seed", "1"}, "level ", 10}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace tg
