#pragma once
// Another program run beside the game: started from an argument vector (never a shell), with
// its standard streams on /dev/null, never waited for. The object owns the child: destroying
// it ends a child that still runs and collects its status, so no process is left behind.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tg {

class ChildProcess {
 public:
  // argv[0] is the program's path. Null with a reason when it cannot start.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, std::string* error);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Nothing while it runs; then its exit code (-1 when a signal ended it).
  std::optional<int> poll();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::optional<int> status_;
};

// The path of the running program itself (empty when the system does not say).
std::string currentProgramPath();

}  // namespace tg
