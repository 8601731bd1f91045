#include "tests/app/run_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/virtual_display.h"

namespace tg::test {

namespace {
std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tg-app-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ProgramResult runProgram(const std::vector<std::string>& prefix, const std::vector<std::string>& args) {
  TempDirectory scratch;
  const std::string errFile = scratch.path() + "/stderr.txt";
  const std::string outFile = scratch.path() + "/stdout.txt";
  std::string cmd;
  for (const auto& p : prefix) {
    cmd += quote(p);
    cmd += ' ';
  }
  cmd += quote(TG_BINARY);
  for (const auto& a : args) {
    cmd += ' ';
    cmd += quote(a);
  }
  cmd += " >";
  cmd += quote(outFile);
  cmd += " 2>";
  cmd += quote(errFile);
  cmd += " </dev/null";
  const int status = std::system(cmd.c_str());
  ProgramResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.errorOutput = ss.str();
  std::ifstream printed(outFile);
  std::stringstream os;
  os << printed.rdbuf();
  r.output = os.str();
  return r;
}

ProgramResult runTeeterglide(const std::vector<std::string>& args) { return runProgram({}, args); }


ProgramResult runTeeterglideUnderXvfb(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  return runTeeterglideUnderXvfbBeside(args, "", environment);
}

ProgramResult runTeeterglideUnderXvfbBeside(const std::vector<std::string>& args, const std::string& alongside,
                                            const std::vector<std::string>& environment) {
  VirtualDisplay display;
  if (display.name().empty()) return ProgramResult{-1, "the virtual display did not start", ""};
  // The test runner points SDL at its dummy drivers; the program under Xvfb needs the real
  // X11 one, and no sound card exists there. The system's D-Bus and Mesa libraries keep a
  // few allocations to the end, which a leak-checking build would report as the program's:
  // leaks are checked in the headless runs instead.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
  std::vector<std::string> prefix{"env", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "DISPLAY=" + display.name(),
                                  asanOptions};
  prefix.insert(prefix.end(), environment.begin(), environment.end());
  if (!alongside.empty()) {
    // sh -c SCRIPT PROGRAM ARGS...: the program runs in the background as "$0" "$@".
    prefix.insert(prefix.end(), {"sh", "-c", "\"$0\" \"$@\" & program=$!; (" + alongside + ") >/dev/null 2>&1; wait $program"});
  }
  return runProgram(prefix, args);
}

bool xvfbAvailable() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

}  // namespace tg::test
