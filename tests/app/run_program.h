#pragma once
// Runs the real program with arguments and collects its exit code and error output.
#include <string>
#include <vector>

namespace tg::test {

struct ProgramResult {
  int exitCode = -1;
  std::string errorOutput;
  std::string output;  // what it printed on its standard output
};

// `prefix` goes before the program (e.g. env and its assignments); each argument is quoted.
ProgramResult runProgram(const std::vector<std::string>& prefix, const std::vector<std::string>& args);
ProgramResult runTeeterglide(const std::vector<std::string>& args);
// Under a virtual X display with Mesa's software OpenGL; `environment` (NAME=VALUE) is set last.
ProgramResult runTeeterglideUnderXvfb(const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment = {});
// The same with a shell command run beside the program on its display (DISPLAY is set), for
// X input; the result is the program's once both have finished.
ProgramResult runTeeterglideUnderXvfbBeside(const std::vector<std::string>& args, const std::string& alongside,
                                            const std::vector<std::string>& environment = {});
bool xvfbAvailable();

// A fresh empty directory under the system's temporary directory, removed at destruction.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tg::test
