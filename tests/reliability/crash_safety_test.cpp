// A game killed at any moment (power button, the system reclaiming memory,
// kill -9) must come back with every balance it had written: the store opens
// as it was, passes the full integrity check, and holds at least the values
// whose writes had returned.
//
// A writer process plays the game's part through the real store: it reads the
// balances, then raises COINS and POINTS by one, in that order, and tells the
// test after each pair has been written. The test kills it at a random moment
// (also while it opens or creates the store), restarts it, and checks.
// TG_RELIABILITY_LONG=1 makes 250 kills instead of 16; TG_RELIABILITY_SEED
// changes the moments.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/reliability/reliability_options.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/sys/random.h"
#include "tests/reliability/temp_folder.h"

namespace tg {
namespace {

StoreSettings storeIn(const std::string& directory) {
  StoreSettings settings;
  settings.directory = directory;
  settings.openLockWaitSeconds = 2.0;  // a killed writer's lock is gone at once anyway
  return settings;
}

// The writer's life; never returns.
[[noreturn]] void writeUntilKilled(const std::string& directory, int reportFd) {
  StoreOpenResult opened = SqlitePreferenceStore::open(storeIn(directory));
  if (!opened.ok()) _exit(3);
  PreferenceStore& store = *opened.store;
  int32_t coins = store.getInt("COINS");
  int32_t points = store.getInt("POINTS");
  for (;;) {
    store.setInt("COINS", ++coins);
    store.setInt("POINTS", ++points);
    const int32_t written[2] = {coins, points};
    if (write(reportFd, written, sizeof written) != static_cast<ssize_t>(sizeof written)) _exit(4);
  }
}

struct Round {
  int32_t lastCoins = -1;  // the last pair the writer reported; -1 when it reported none
  int32_t lastPoints = -1;
  bool killed = false;
};

// Reads one reported pair into round; false at the end of the pipe or after waitSeconds.
bool readPair(int fd, Round& round, double waitSeconds) {
  int32_t pair[2];
  std::size_t filled = 0;
  while (filled < sizeof pair) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(waitSeconds * 1000)) <= 0) return false;
    const ssize_t n = read(fd, reinterpret_cast<char*>(pair) + filled, sizeof pair - filled);
    if (n <= 0) return false;
    filled += static_cast<std::size_t>(n);
  }
  round.lastCoins = pair[0];
  round.lastPoints = pair[1];
  return true;
}

// Kills the writer `delayMicroseconds` after it starts, or, when `afterFirstWrite`, that long
// after its first reported pair, so a slow machine still kills it mid-write.
Round runAndKill(const std::string& directory, bool afterFirstWrite, int delayMicroseconds) {
  int fds[2];
  Round round;
  if (pipe(fds) != 0) return round;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    writeUntilKilled(directory, fds[1]);
  }
  close(fds[1]);
  if (afterFirstWrite) readPair(fds[0], round, 30.0);
  const timespec pause{0, static_cast<long>(delayMicroseconds) * 1000};
  nanosleep(&pause, nullptr);
  kill(child, SIGKILL);
  while (readPair(fds[0], round, 30.0)) {
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return round;
}

std::string integrityOf(const std::string& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(CrashSafety, EveryBalanceWrittenBeforeAKillIsThereAfterTheRestart) {
  test::TempFolder folder;
  const int kills = reliabilityLongMode() ? 250 : 16;
  Random random(reliabilitySeed());
  int32_t coinsBefore = 0;
  int32_t pointsBefore = 0;
  int roundsWithWrites = 0;
  int midWriteRounds = 0;
  long long pairsReported = 0;
  for (int i = 0; i < kills; ++i) {
    // Mostly mid-write, one in four while the store is still being opened or created.
    const bool midWrite = random.range(0, 4) != 0;
    const int delay = midWrite ? random.range(0, 20000) : random.range(0, 3000);
    const Round round = runAndKill(folder.path(), midWrite, delay);
    midWriteRounds += midWrite;
    ASSERT_TRUE(round.killed) << "kill " << i << ": the writer ended on its own";

    StoreOpenResult opened = SqlitePreferenceStore::open(storeIn(folder.path()));
    ASSERT_TRUE(opened.ok()) << "kill " << i << " after " << delay << " us: " << opened.error;
    ASSERT_TRUE(opened.status == StoreOpenStatus::Opened || opened.status == StoreOpenStatus::CreatedFresh)
        << "kill " << i << " after " << delay << " us: " << storeOpenStatusName(opened.status) << " "
        << opened.error;
    ASSERT_EQ(integrityOf(opened.store->path()), "ok") << "kill " << i;
    const int32_t coins = opened.store->getInt("COINS");
    const int32_t points = opened.store->getInt("POINTS");
    const int32_t coinsFloor = round.lastCoins < 0 ? coinsBefore : round.lastCoins;
    const int32_t pointsFloor = round.lastPoints < 0 ? pointsBefore : round.lastPoints;
    // The pair in flight may or may not have reached the disk: at most one more of each.
    EXPECT_GE(coins, coinsFloor) << "kill " << i << ": coins written before the kill are gone";
    EXPECT_LE(coins, coinsFloor + 1) << "kill " << i;
    EXPECT_GE(points, pointsFloor) << "kill " << i << ": points written before the kill are gone";
    EXPECT_LE(points, pointsFloor + 1) << "kill " << i;
    EXPECT_GE(coins, points) << "kill " << i << ": a later write survived an earlier one";
    if (::testing::Test::HasFailure()) return;
    if (round.lastCoins >= 0) {
      ++roundsWithWrites;
      pairsReported += round.lastCoins - coinsBefore;
    }
    coinsBefore = coins;
    pointsBefore = points;
  }
  EXPECT_GE(roundsWithWrites, midWriteRounds) << "a writer was killed before it wrote anything";
  RecordProperty("kills", kills);
  RecordProperty("pairs_written", static_cast<int>(pairsReported));
  std::printf("%d kills, %d of them while writing, %lld balance pairs written, none lost\n", kills,
              roundsWithWrites, pairsReported);
}

}  // namespace
}  // namespace tg
