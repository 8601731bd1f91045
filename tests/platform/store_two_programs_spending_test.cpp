// Two programs buying from one balance, as two copies of the game on one data folder: a
// purchase is granted only from points that are there, so the balance never goes below 0 and
// every point either copy earned is either still there or paid for exactly one purchase.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

constexpr int kRounds = 300;
constexpr int32_t kEarned = 100;  // a round's points
constexpr int32_t kPrice = 300;   // a skin

// One copy's play: points earned, then a skin tried for, every round; the purchases it was
// granted go back through `report`.
[[noreturn]] void buySkins(const StoreSettings& settings, int startFd, int report) {
  char go;
  if (read(startFd, &go, 1) < 0) _exit(2);
  auto opened = SqlitePreferenceStore::open(settings);
  if (!opened.ok()) _exit(3);
  WriteBehindStore store(std::move(opened.store));
  int granted = 0;
  for (int i = 0; i < kRounds; ++i) {
    store.addInt("POINTS", kEarned);
    granted += store.spendInt("POINTS", kPrice);
  }
  const bool saved = store.finish().empty();
  if (write(report, &granted, sizeof granted) != sizeof granted) _exit(5);
  _exit(saved ? 0 : 4);
}

long long pointsIn(sqlite3* db) {
  long long points = 0;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'POINTS'", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    points = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  return points;
}

TEST(TwoProgramsBuyingFromOneBalance, NoPointIsSpentTwiceAndTheBalanceNeverGoesNegative) {
  testing::TempDirectory dir;
  StoreSettings settings;
  settings.directory = dir.path();
  {
    auto made = SqlitePreferenceStore::open(settings);
    ASSERT_TRUE(made.ok()) << made.error;
    made.store->setInt("POINTS", 0);
  }
  int gate[2], reports[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(reports), 0);
  std::vector<pid_t> copies;
  for (int c = 0; c < 2; ++c) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      close(reports[0]);
      buySkins(settings, gate[0], reports[1]);
    }
    copies.push_back(child);
  }
  close(gate[0]);
  close(reports[1]);

  sqlite3* watcher = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() / "preferences.db").c_str(), &watcher, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(watcher, 1000);
  close(gate[1]);  // both go at once
  long long lowest = 0;
  int readings = 0;
  for (int finished = 0; finished < 2;) {
    lowest = std::min(lowest, pointsIn(watcher));
    ++readings;
    int status = 0;
    for (pid_t& child : copies) {
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy lost writes or failed: " << status;
        child = -1;
        ++finished;
      }
    }
  }
  const long long end = pointsIn(watcher);
  sqlite3_close(watcher);
  long long granted = 0;
  for (int c = 0; c < 2; ++c) {
    int one = 0;
    ASSERT_EQ(read(reports[0], &one, sizeof one), ssize_t(sizeof one));
    granted += one;
  }
  close(reports[0]);
  EXPECT_EQ(lowest, 0) << "the balance went below 0 in " << readings << " readings";
  EXPECT_EQ(end + granted * kPrice, 2LL * kRounds * kEarned) << granted << " purchases granted";
  EXPECT_GE(end, 0);
  EXPECT_LT(end, kPrice + 2 * kEarned) << "a copy was refused a purchase the balance covered";
}

}  // namespace
}  // namespace tg
