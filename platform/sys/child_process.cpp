/*
 * Runs a program through posix_spawn and keeps its pid until its exit status has been collected.
 * start() hands the pid to a new object, poll() checks on it without blocking, and the destructor
 * kills and reaps a child whose status is still unknown. status_ links the two: once set, neither
 * touches the pid again.
 */
#include "platform/sys/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace tg {

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty()) {
    if (error) *error = "no program given";
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn finds the end of the argument list by this null pointer.
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  // The error number is the return value, not errno; args[0] is taken as a path, with no search of
  // PATH.
  const int rc = posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
  // A reaped pid may already belong to an unrelated process, so it must not be signalled.
  if (status_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // A signal arriving here can interrupt the wait; giving up then would leave a zombie.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::optional<int> ChildProcess::poll() {
  if (status_) return status_;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else if (r < 0 && errno != EINTR) {
    status_ = -1;  // not ours to wait for any more
  }
  return status_;
}

std::string currentProgramPath() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace tg
