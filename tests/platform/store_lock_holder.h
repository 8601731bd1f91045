#pragma once
// Another program holding the store's write lock: a child process that begins a write
// transaction on the file (optionally changing values in it, as another copy of the game
// would) and keeps it open until released, then commits.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tg::testing {

class LockHolder {
 public:
  // Holds the lock on `file` until release() (or, at the latest, after `maxSeconds`), running
  // `sql` inside its transaction first.
  explicit LockHolder(const std::filesystem::path& file, std::string sql = {}, int maxSeconds = 60) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(3);
      sqlite3_busy_timeout(db, 10000);
      if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
      if (!sql.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) _exit(5);
      if (write(ready[1], "R", 1) != 1) _exit(6);
      pollfd wait{release[0], POLLIN, 0};
      poll(&wait, 1, maxSeconds * 1000);
      _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 7);
    }
    close(ready[1]);
    close(release[0]);
    releaseFd_ = release[1];
    char byte = 0;
    holding_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }
  // Commits and ends the holder; true when its transaction was committed.
  bool release() {
    if (child_ <= 0) return false;
    if (write(releaseFd_, "G", 1) != 1) kill(child_, SIGKILL);
    close(releaseFd_);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    holding_ = false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t child_ = -1;
  int releaseFd_ = -1;
  bool holding_ = false;
};

// Whether some other connection holds the write lock on `file` right now.
inline bool writeLockIsHeld(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  const bool held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
  if (!held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return held;
}

}  // namespace tg::testing
