// The real program stopped by a signal, as a logout, Ctrl+C or a service manager stops it:
// it ends the run in play and quits normally, with status 0 rather than killed by the signal,
// and the store's last attempt writes what the disk had refused until then.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/run_program.h"

namespace tg {
namespace {

using Clock = std::chrono::steady_clock;

// The program autoplaying path levels without end, its output in files of `dir`.
class Autoplaying {
 public:
  explicit Autoplaying(const std::string& dir) : out_(dir + "/out.txt"), err_(dir + "/err.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      if (!freopen(out_.c_str(), "w", stdout) || !freopen(err_.c_str(), "w", stderr)) _exit(120);
      execl(TG_BINARY, TG_BINARY, "--headless", "--game", "path", "--autoplay", "--levels", "1000000", "--seed", "3",
            "--data-dir", (dir + "/data").c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  ~Autoplaying() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Levels finished so far, from the lines printed.
  int levels() const {
    std::ifstream in(out_);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind("level ", 0) == 0;
    return n;
  }
  bool waitForLevels(int n, double seconds = 60) const {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (levels() < n) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  void send(int signal) const { kill(pid_, signal); }
  // The exit code when the program ended by itself in time; -1 when a signal ended it, -2 when it
  // did not end.
  int waitForEnd(double seconds = 30) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (Clock::now() > until) return -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const {
    std::ifstream in(err_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string out_, err_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

struct QuitSignal {
  const char* name;
  int number;
};
void PrintTo(const QuitSignal& s, std::ostream* os) { *os << s.name; }
class StoppedBy : public ::testing::TestWithParam<QuitSignal> {};

TEST_P(StoppedBy, TheRunEndsAndTheProgramQuitsNormally) {
  test::TempDirectory dir;
  Autoplaying program(dir.path());
  ASSERT_TRUE(program.waitForLevels(1)) << program.errors();
  program.send(GetParam().number);
  EXPECT_EQ(program.waitForEnd(), 0) << "ended by itself, not by the signal: " << program.errors();
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBy,
                         ::testing::Values(QuitSignal{"Terminate", SIGTERM}, QuitSignal{"Interrupt", SIGINT},
                                           QuitSignal{"HangUp", SIGHUP}),
                         [](const auto& each) { return std::string(each.param.name); });

int storedLevel(sqlite3* db) {
  sqlite3_stmt* q = nullptr;
  int level = -1;
  if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'LVL'", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    level = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  return level;
}

TEST(StoppedByTerminate, TheStoreGetsTheLevelsTheDiskRefusedUntilThen) {
  test::TempDirectory dir;
  Autoplaying program(dir.path());
  ASSERT_TRUE(program.waitForLevels(1)) << program.errors();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/data/preferences.db").c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 5000);
  // Another program holds the store's lock: the levels finished meanwhile are kept in memory.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int before = storedLevel(other);
  ASSERT_TRUE(program.waitForLevels(program.levels() + 3)) << program.errors();
  program.send(SIGTERM);
  // It lets go while the program makes its last attempt.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(program.waitForEnd(), 0) << "ended by itself, with everything saved: " << program.errors();
  const int played = program.levels();
  EXPECT_GT(played + 1, before) << "levels were finished while the lock was held";
  EXPECT_EQ(storedLevel(other), played + 1) << "the level after the last one finished: " << program.errors();
  sqlite3_close(other);
}

}  // namespace
}  // namespace tg
