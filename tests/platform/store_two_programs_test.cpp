// Two programs on one store, as two copies of the game on one data folder: every addition of
// both counts, the level never goes back, and a purchase is granted only from points that are
// there, whatever the moments at which they write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

constexpr int kLevels = 300;
constexpr int32_t kPointsALevel = 45;

// A copy's store, opened once the test says go. Its purchases wait for the other copy's lock
// long enough even in the slowest (sanitizer) builds: a purchase refused for want of time
// would read as one the balance covered.
std::unique_ptr<WriteBehindStore> openCopy(const StoreSettings& settings, int startFd) {
  char go;
  if (read(startFd, &go, 1) < 0) _exit(2);
  auto opened = SqlitePreferenceStore::open(settings);
  if (!opened.ok()) _exit(3);
  WriteBehindSettings saving;
  saving.spendLockWaitMilliseconds = 10000;
  return std::make_unique<WriteBehindStore>(std::move(opened.store), saving);
}

// One copy's play: the level read, its points added, the next level raised to, as the path
// game does; then its store is finished and must have saved everything.
[[noreturn]] void playLevels(const StoreSettings& settings, int startFd) {
  auto store = openCopy(settings, startFd);
  for (int i = 0; i < kLevels; ++i) {
    const int32_t level = store->getInt("LVL");
    store->addInt("POINTS", kPointsALevel);
    store->raiseIntTo("LVL", level + 1);
  }
  const UnsavedReport unsaved = store->finish();
  if (unsaved.empty()) _exit(0);
  std::fprintf(stderr, "%s (%s)\n", unsaved.message("the store").c_str(), unsaved.reason.c_str());
  _exit(4);
}

struct Reading {
  long long points = 0, level = 0;
};

Reading readStore(sqlite3* db) {
  Reading r;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences WHERE key IN ('POINTS', 'LVL')", -1, &q, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(q) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      (key == "POINTS" ? r.points : r.level) = sqlite3_column_int64(q, 1);
    }
  }
  sqlite3_finalize(q);
  return r;
}

// Runs `play(startFd)` in two child processes that start at one moment, and `watch()` again
// and again until both have ended; each must end with 0.
template <class Play, class Watch>
void runTwoCopies(Play play, Watch watch) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> copies;
  for (int c = 0; c < 2; ++c) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      play(gate[0]);
    }
    copies.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // both go at once
  for (int finished = 0; finished < 2;) {
    watch();
    int status = 0;
    for (pid_t& child : copies) {
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy lost writes or failed: " << status;
        child = -1;
        ++finished;
      }
    }
  }
}

class TwoProgramsOnOneStore : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.directory = dir_.path();
    auto made = SqlitePreferenceStore::open(settings_);
    ASSERT_TRUE(made.ok()) << made.error;
    made.store->setInt("LVL", 1);
    made.store->setInt("POINTS", 0);
    // A third program watches the balance and the level while both play.
    ASSERT_EQ(sqlite3_open_v2((dir_.path() / "preferences.db").c_str(), &watcher_, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(watcher_, 1000);
  }
  void TearDown() override { sqlite3_close(watcher_); }

  testing::TempDirectory dir_;
  StoreSettings settings_;
  sqlite3* watcher_ = nullptr;
};

TEST_F(TwoProgramsOnOneStore, EveryAdditionCountsAndTheLevelNeverGoesBack) {
  int pointsFell = 0, levelFell = 0, readings = 0;
  Reading last = readStore(watcher_);
  runTwoCopies([&](int startFd) { playLevels(settings_, startFd); },
               [&] {
                 const Reading now = readStore(watcher_);
                 pointsFell += now.points < last.points;
                 levelFell += now.level < last.level;
                 ++readings;
                 last = now;
               });
  const Reading end = readStore(watcher_);
  EXPECT_EQ(pointsFell, 0) << "in " << readings << " readings";
  EXPECT_EQ(levelFell, 0) << "in " << readings << " readings";
  EXPECT_EQ(end.points, 2LL * kLevels * kPointsALevel) << "an addition of one copy was lost";
  // Each copy moves on from the level it reads: never less than its own levels, never more
  // than both together.
  EXPECT_GE(end.level, 1 + kLevels);
  EXPECT_LE(end.level, 1 + 2 * kLevels);
}

constexpr int kRounds = 300;
constexpr int32_t kEarned = 100;  // a round's points
constexpr int32_t kPrice = 300;   // a skin

// One copy's play: points earned, then a skin tried for, every round; the number of purchases
// it was granted goes back through `report`.
[[noreturn]] void buySkins(const StoreSettings& settings, int startFd, int report) {
  auto store = openCopy(settings, startFd);
  int granted = 0;
  for (int i = 0; i < kRounds; ++i) {
    store->addInt("POINTS", kEarned);
    granted += store->spendInt("POINTS", kPrice);
  }
  const bool saved = store->finish().empty();
  if (write(report, &granted, sizeof granted) != sizeof granted) _exit(5);
  _exit(saved ? 0 : 4);
}

TEST_F(TwoProgramsOnOneStore, NoPointIsSpentTwiceAndTheBalanceNeverGoesBelowZero) {
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  long long lowest = 0;
  int readings = 0;
  runTwoCopies(
      [&](int startFd) {
        close(reports[0]);
        buySkins(settings_, startFd, reports[1]);
      },
      [&] {
        lowest = std::min(lowest, readStore(watcher_).points);
        ++readings;
      });
  close(reports[1]);
  long long granted = 0;
  for (int c = 0; c < 2; ++c) {
    int one = 0;
    ASSERT_EQ(read(reports[0], &one, sizeof one), ssize_t(sizeof one));
    granted += one;
  }
  close(reports[0]);
  const long long end = readStore(watcher_).points;
  EXPECT_EQ(lowest, 0) << "the balance went below 0 in " << readings << " readings";
  EXPECT_EQ(end + granted * kPrice, 2LL * kRounds * kEarned) << granted << " purchases granted";
  EXPECT_GE(end, 0);
  // Each try comes after at most two rounds' points since the last one left less than the price.
  EXPECT_LT(end, kPrice + 2 * kEarned) << "a copy was refused a purchase the balance covered";
}

}  // namespace
}  // namespace tg
