// The program's store on the real disk when the disk cannot take a write: another program
// holding the lock, a full disk. What the game was told is kept in memory as the truth,
// written again until it is on disk, in order and with the last value of a key winning,
// and no write waits for the lock. Quitting makes one last attempt and tells what is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_full_disk_vfs.h"
#include "tests/platform/store_lock_holder.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

class WriteBehind : public ::testing::Test {
 protected:
  void SetUp() override { settings_.directory = dir_.path(); }
  fs::path file() const { return dir_.path() / "preferences.db"; }

  std::unique_ptr<WriteBehindStore> open(WriteBehindSettings saving = quick()) {
    auto opened = SqlitePreferenceStore::open(settings_);
    EXPECT_TRUE(opened.ok()) << opened.error;
    if (!opened.ok()) return nullptr;
    return std::make_unique<WriteBehindStore>(std::move(opened.store), saving);
  }
  // Problems are told at once here; the program waits a second.
  static WriteBehindSettings quick() {
    WriteBehindSettings s;
    s.problemAfterSeconds = 0;
    return s;
  }
  static bool waitUntilSaved(const WriteBehindStore& store, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!store.allSaved()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // What another program reading the file sees.
  std::string onDisk(const std::string& key) const {
    sqlite3* db = nullptr;
    std::string out = "absent";
    if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      const std::string sql = "SELECT quote(value) FROM preferences WHERE key = '" + key + "'";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
  }

  testing::TempDirectory dir_;
  StoreSettings settings_;
};

TEST_F(WriteBehind, WhileAnotherProgramHoldsTheLockWritesAreKeptAndLandWhenItLetsGo) {
  auto store = open();
  ASSERT_TRUE(store);
  store->setInt("POINTS", 700);
  store->setInt("LVL", 3);
  EXPECT_EQ(store->counts().writtenAtOnce, 2u) << "a free disk takes writes at once";

  // The other program adds 100 points of its own inside the transaction it holds open.
  testing::LockHolder other(file(), "UPDATE preferences SET value = value + 100 WHERE key = 'POINTS'");
  ASSERT_TRUE(other.holding());
  EXPECT_EQ(store->addInt("POINTS", 45), 745);
  EXPECT_EQ(store->addInt("POINTS", 45), 790);
  EXPECT_EQ(store->addInt("POINTS", 45), 835);
  EXPECT_EQ(store->raiseIntTo("LVL", 4), 4);
  store->setString("PREVAD", "03/10/2024 12:00:00");
  // Every write returned while the lock was still held: none waited for it.
  EXPECT_TRUE(testing::writeLockIsHeld(file()));
  EXPECT_EQ(store->getInt("POINTS"), 835) << "what the game was told is what it reads";
  EXPECT_EQ(store->getInt("LVL"), 4);
  EXPECT_EQ(store->getString("PREVAD"), "03/10/2024 12:00:00");
  EXPECT_TRUE(store->hasKey("PREVAD"));
  EXPECT_EQ(store->problem(), SaveProblem::Locked);
  EXPECT_FALSE(store->allSaved());
  EXPECT_EQ(onDisk("POINTS"), "700");

  ASSERT_TRUE(other.release());
  ASSERT_TRUE(waitUntilSaved(*store));
  EXPECT_EQ(store->problem(), SaveProblem::None);
  // The additions were applied to what the disk held when it took them: the other
  // program's 100 count too.
  EXPECT_EQ(onDisk("POINTS"), "935");
  EXPECT_EQ(store->getInt("POINTS"), 935);
  EXPECT_EQ(onDisk("LVL"), "4");
  EXPECT_EQ(onDisk("PREVAD"), "'03/10/2024 12:00:00'");
  const SavingCounts counts = store->counts();
  EXPECT_EQ(counts.writes, 7u);
  EXPECT_EQ(counts.writtenLater, 5u);
  EXPECT_GE(counts.failedAttempts, 1u);
  EXPECT_EQ(counts.lost, 0u);
}

TEST_F(WriteBehind, AFullDiskKeepsEveryWriteInOrderAndTheLastValueOfAKeyWins) {
  testing::FullDisk disk;
  auto store = open();
  ASSERT_TRUE(store);
  store->setInt("POINTS", 10);
  disk.refuseWriteAheadWrites(true);
  store->setInt("SKIN", 1);
  store->addInt("POINTS", 45);
  store->setInt("SKIN", 2);
  store->setInt("SKIN3", 1);
  store->addInt("POINTS", -30);
  store->setString("PREVAD", "a");
  store->setString("PREVAD", "b");
  store->setInt("SKIN", 3);
  EXPECT_EQ(store->getInt("SKIN"), 3);
  EXPECT_EQ(store->getInt("POINTS"), 25);
  EXPECT_EQ(store->getString("PREVAD"), "b");
  EXPECT_EQ(store->problem(), SaveProblem::DiskFull);
  // Retried while full, the disk still holds only what it took before.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(onDisk("POINTS"), "10");
  EXPECT_EQ(onDisk("SKIN"), "absent");

  disk.refuseWriteAheadWrites(false);
  ASSERT_TRUE(waitUntilSaved(*store));
  EXPECT_EQ(onDisk("SKIN"), "3");
  EXPECT_EQ(onDisk("SKIN3"), "1");
  EXPECT_EQ(onDisk("POINTS"), "25");
  EXPECT_EQ(onDisk("PREVAD"), "'b'");
  EXPECT_EQ(store->problem(), SaveProblem::None);
  EXPECT_EQ(store->counts().lost, 0u);
}

TEST_F(WriteBehind, QuittingWhileTheDiskIsFullTellsWhatCouldNotBeSaved) {
  testing::FullDisk disk;
  auto store = open();
  ASSERT_TRUE(store);
  store->setInt("POINTS", 100);
  store->setInt("LVL", 22);
  disk.refuseWriteAheadWrites(true);
  store->addInt("POINTS", 45);
  store->addInt("POINTS", 45);
  store->raiseIntTo("LVL", 23);
  const UnsavedReport report = store->finish();
  EXPECT_EQ(report.problem, SaveProblem::DiskFull);
  ASSERT_EQ(report.changes, (std::vector<std::string>{"LVL at least 23", "POINTS + 90"}));
  EXPECT_EQ(report.message("/data/preferences.db"),
            "progress not saved to /data/preferences.db (the disk is full): LVL at least 23, POINTS + 90");
  EXPECT_EQ(store->counts().lost, 3u);
  EXPECT_EQ(onDisk("POINTS"), "100");
  EXPECT_EQ(onDisk("LVL"), "22");
}

TEST_F(WriteBehind, QuittingOnceTheDiskHasRoomAgainSavesEverythingThatWaited) {
  testing::FullDisk disk;
  WriteBehindSettings slow = quick();
  slow.firstRetryMilliseconds = 60000;  // the store's thread would not try again before the quit
  auto store = open(slow);
  ASSERT_TRUE(store);
  disk.refuseWriteAheadWrites(true);
  store->addInt("POINTS", 45);
  store->raiseIntTo("LVL", 2);
  // The thread's first attempt fails too; only the last attempt at quitting remains.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (store->counts().failedAttempts < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  disk.refuseWriteAheadWrites(false);
  EXPECT_TRUE(store->finish().empty());
  EXPECT_EQ(onDisk("POINTS"), "45");
  EXPECT_EQ(onDisk("LVL"), "2");
  EXPECT_EQ(store->counts().lost, 0u);
  // After the quit a write still goes to the disk, at once.
  store->setInt("SKIN", 4);
  EXPECT_EQ(onDisk("SKIN"), "4");
}

TEST_F(WriteBehind, APurchaseWhileAnotherProgramKeepsTheLockIsRefusedAndCostsNothing) {
  WriteBehindSettings saving = quick();
  saving.spendLockWaitMilliseconds = 50;
  auto store = open(saving);
  ASSERT_TRUE(store);
  store->setInt("POINTS", 500);
  {
    // The other program spends 400 of the same points inside the transaction it holds.
    testing::LockHolder other(file(), "UPDATE preferences SET value = value - 400 WHERE key = 'POINTS'");
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(store->spendInt("POINTS", 300)) << "granted from points another program was spending";
    ASSERT_TRUE(other.release());
  }
  ASSERT_TRUE(waitUntilSaved(*store));
  EXPECT_EQ(onDisk("POINTS"), "100") << "the refused purchase took or gave points";
  store->addInt("POINTS", 200);
  EXPECT_TRUE(store->spendInt("POINTS", 300)) << "once the lock is free the disk decides";
  EXPECT_EQ(onDisk("POINTS"), "0");
}

TEST_F(WriteBehind, AKillWhileWritesAreKeptLeavesTheWritesUpToSomeMomentInOrder) {
  { ASSERT_TRUE(open()); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The writer takes the lock for each of its writes: waits for it are short, and a miss is
  // just a round with the lock held less.
  sqlite3_busy_timeout(other, 50);
  int held = 0;
  for (int round = 0; round < 6; ++round) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      auto store = open();
      if (!store) _exit(3);
      // "A" is always written before "B": on disk B may lag behind A by one, never lead it.
      for (int32_t i = 1;; ++i) {
        store->setInt("A", i);
        store->setInt("B", i);
        // The first pair went in while nobody held the lock: on disk before the rounds begin.
        if (i == 1 && write(started[1], "W", 1) != 1) _exit(4);
        // A game writes a few times a frame, not without pause: a writer that never pauses
        // can starve the other program of the lock, and then the rounds test nothing.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    close(started[1]);
    char byte = 0;
    ASSERT_EQ(read(started[0], &byte, 1), 1) << "round " << round << ": the writer did not start";
    close(started[0]);
    // Another program takes the lock again and again while the child writes, then the child
    // is killed, held or not.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150 + 60 * round);
    while (std::chrono::steady_clock::now() < until) {
      if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        ++held;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool holding = round % 2 && sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended by itself";
    if (holding) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    const std::string a = onDisk("A"), b = onDisk("B");
    ASSERT_NE(a, "absent") << "round " << round << ": nothing reached the disk";
    const long long av = std::atoll(a.c_str()), bv = b == "absent" ? 0 : std::atoll(b.c_str());
    EXPECT_TRUE(av == bv || av == bv + 1) << "round " << round << ": A " << a << ", B " << b;
  }
  sqlite3_close(other);
  EXPECT_GT(held, 0) << "the lock was never taken from the writer";
}

}  // namespace
}  // namespace tg
