// Two programs on one store, as two copies of the game on one data folder: every addition of
// both counts, and the level never goes back, whatever the moments at which they write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// One copy's play: the level read, its points added, the next level raised to, as the path
// game does; then its store is finished and must have saved everything.
[[noreturn]] void playLevels(const StoreSettings& settings, int startFd) {
  char go;
  if (read(startFd, &go, 1) < 0) _exit(2);
  auto opened = SqlitePreferenceStore::open(settings);
  if (!opened.ok()) _exit(3);
  WriteBehindStore store(std::move(opened.store));
  for (int i = 0; i < kLevels; ++i) {
    const int32_t level = store.getInt("LVL");
    store.addInt("POINTS", kPointsALevel);
    store.raiseIntTo("LVL", level + 1);
  }
  const UnsavedReport unsaved = store.finish();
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

TEST(TwoProgramsOnOneStore, EveryAdditionCountsAndTheLevelNeverGoesBack) {
  testing::TempDirectory dir;
  StoreSettings settings;
  settings.directory = dir.path();
  {
    auto made = SqlitePreferenceStore::open(settings);
    ASSERT_TRUE(made.ok()) << made.error;
    made.store->setInt("LVL", 1);
  }
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> copies;
  for (int c = 0; c < 2; ++c) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      playLevels(settings, gate[0]);
    }
    copies.push_back(child);
  }
  close(gate[0]);

  // A third program watches the balance and the level while both play.
  sqlite3* watcher = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() / "preferences.db").c_str(), &watcher, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(watcher, 1000);
  close(gate[1]);  // both go at once
  int pointsFell = 0, levelFell = 0, readings = 0;
  Reading last;
  for (int finished = 0; finished < 2;) {
    const Reading now = readStore(watcher);
    pointsFell += now.points < last.points;
    levelFell += now.level < last.level;
    ++readings;
    last = now;
    int status = 0;
    for (pid_t& child : copies) {
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy lost writes or failed: " << status;
        child = -1;
        ++finished;
      }
    }
  }
  const Reading end = readStore(watcher);
  sqlite3_close(watcher);
  EXPECT_EQ(pointsFell, 0) << "in " << readings << " readings";
  EXPECT_EQ(levelFell, 0) << "in " << readings << " readings";
  EXPECT_EQ(end.points, 2LL * kLevels * kPointsALevel) << "an addition of one copy was lost";
  // Each copy moves on from the level it reads: never less than its own levels, never more
  // than both together.
  EXPECT_GE(end.level, 1 + kLevels);
  EXPECT_LE(end.level, 1 + 2 * kLevels);
}

}  // namespace
}  // namespace tg
