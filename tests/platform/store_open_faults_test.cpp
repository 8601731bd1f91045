// Opening the store on bad ground: a database that is not ours stays byte for byte as it was;
// a full disk is named as such; a copy of the program starting at the same moment is waited
// out, not reported as a lock; an empty file we take over is made private.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "tests/platform/store_full_disk_vfs.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// Prepares a file or a disk in a temporary directory, opens the store on it, and judges the result
// by its status, its error text and the bytes left behind. Foreign databases are built through a
// plain SQLite connection that is closed again before the store opens, so the two never compete.
// The full disk tests set up their fault object first and open under it. The concurrency test
// leaves the fixture's directory alone and forks processes that race on directories of their own.
struct StoreOpenFaults : ::testing::Test {
  testing::TempDirectory dir;
  fs::path file() const { return dir.path() / "preferences.db"; }
  StoreSettings settings() const {
    StoreSettings s;
    s.directory = dir.path();
    return s;
  }
  // Returns void because gtest's ASSERT macros can leave only a void function. Closing the
  // connection also makes SQLite fold any -wal into the main file, so the WAL layout ends up as a
  // single file too.
  void makeDatabase(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_close(db);
  }
  std::vector<std::string> namesInDirectory() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to let two listings be
    // compared with ==.
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct ForeignLayout {
  const char* name;
  const char* sql;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForeignLayout.
void PrintTo(const ForeignLayout& c, std::ostream* os) { *os << c.name; }

struct ForeignDatabase : StoreOpenFaults, ::testing::WithParamInterface<ForeignLayout> {};

TEST_P(ForeignDatabase, IsRefusedAndStaysByteForByteAsItWas) {
  makeDatabase(GetParam().sql);
  // Both snapshots are taken after makeDatabase has closed its connection, so whatever differs
  // later was done by the store.
  const std::string before = testing::readFile(file());
  const auto names = namesInDirectory();

  const StoreOpenResult opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable) << opened.error;
  // A full disk gives the same Unreadable status, so the text is what proves the refusal came from
  // the layout.
  EXPECT_NE(opened.error.find("not a preferences store"), std::string::npos) << opened.error;
  EXPECT_TRUE(testing::readFile(file()) == before) << "the refused file was changed";
  EXPECT_EQ(namesInDirectory(), names) << "no -wal or -shm left beside it";
}

// Each layout breaks one condition: wrong columns, one column too many, a view with the right
// columns, a key without uniqueness, no preferences table at all. The last repeats the missing
// uniqueness in WAL mode, where even reading normally creates side files. The names become parts
// of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ForeignDatabase,
    ::testing::Values(ForeignLayout{"OtherColumns", "CREATE TABLE preferences (name TEXT, amount INTEGER)"},
                      ForeignLayout{"ExtraColumn", "CREATE TABLE preferences (key TEXT PRIMARY KEY, value, note)"},
                      ForeignLayout{"View", "CREATE TABLE t (key TEXT PRIMARY KEY, value); "
                                            "CREATE VIEW preferences AS SELECT * FROM t"},
                      ForeignLayout{"KeyNotUnique", "CREATE TABLE preferences (key TEXT, value)"},
                      ForeignLayout{"OtherTablesOnly", "CREATE TABLE scores (player TEXT, points INTEGER)"},
                      ForeignLayout{"InWalModeKeyNotUnique",
                                    "PRAGMA journal_mode = WAL; CREATE TABLE preferences (key TEXT, value)"}),
    [](const ::testing::TestParamInfo<ForeignLayout>& i) { return std::string(i.param.name); });

TEST_F(StoreOpenFaults, OurOwnLayoutMadeByHandIsOpened) {
  // UNIQUE makes the key acceptable here, where KeyNotUnique above is refused. The value column
  // has no declared type, so SQLite keeps 12 as an integer.
  makeDatabase("CREATE TABLE preferences (key TEXT NOT NULL UNIQUE, value NOT NULL); "
               "INSERT INTO preferences VALUES ('COINS', 12)");
  const StoreOpenResult opened = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.store->getInt("COINS"), 12);
}

TEST_F(StoreOpenFaults, AFullDiskWhileTheStoreIsFirstMadeIsNamed) {
  testing::FullDisk disk;
  disk.refuseWriteAheadWrites(true);
  const StoreOpenResult opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable);
  EXPECT_NE(opened.error.find("disk is full"), std::string::npos) << opened.error;
  EXPECT_NE(opened.error.find("creating the table"), std::string::npos) << opened.error;
  // SQLite says that no transaction is active when a rollback follows one it has already undone
  // itself. That later message must not hide the real cause.
  EXPECT_EQ(opened.error.find("no transaction"), std::string::npos) << opened.error;
}

TEST_F(StoreOpenFaults, AFullDiskUnderAnExistingStoreIsNamed) {
  {
    // The inner block closes the first store, so the value is on disk and the side files are gone
    // before the fault begins.
    const StoreOpenResult first = SqlitePreferenceStore::open(settings());
    ASSERT_TRUE(first.ok()) << first.error;
    first.store->setInt("COINS", 40);
  }
  // With no -shm left, the next open has to create one, and that is a step the fault refuses.
  ASSERT_FALSE(fs::exists(file().string() + "-shm"));
  const std::string before = testing::readFile(file());
  testing::FullDisk disk;
  disk.refuseWrites(true);
  disk.refuseSharedMemory(true);
  const StoreOpenResult opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable);
  EXPECT_NE(opened.error.find("disk is full"), std::string::npos) << opened.error;
  EXPECT_TRUE(testing::readFile(file()) == before) << "the player's store is left as it was";
}

TEST_F(StoreOpenFaults, EightCopiesStartingAtOnceOnAFreshStoreAllOpenIt) {
  // Each round starts eight processes on one fresh directory and lets them go together.
  constexpr int kRounds = 6, kCopies = 8;
  int refused = 0;
  std::string reasons;
  for (int round = 0; round < kRounds; ++round) {
    testing::TempDirectory fresh;
    const fs::path report = fresh.path() / "refusals.txt";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // A read on the pipe ends only when every write end is closed. A child that kept its
        // inherited copy would hold itself and the others at the gate.
        close(gate[1]);
        char byte;
        while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
        }
        StoreSettings s;
        s.directory = fresh.path();
        StoreOpenResult opened = SqlitePreferenceStore::open(s);
        if (!opened.ok()) {
          // A child cannot report a gtest failure to the parent, so it leaves the reason in a
          // file. Append mode keeps copies from overwriting each other's lines.
          FILE* out = std::fopen(report.c_str(), "a");
          if (out) {
            std::fprintf(out, "%s: %s\n", storeOpenStatusName(opened.status), opened.error.c_str());
            std::fclose(out);
          }
          _exit(1);
        }
        opened.store->setInt("COPY" + std::to_string(i), i);
        // _exit skips destructors and exit handlers, so the child does not run cleanup that
        // belongs to the parent.
        _exit(0);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // all go at once
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // WEXITSTATUS has a meaning only after a normal exit, so a death by signal is ruled out
      // first.
      ASSERT_TRUE(WIFEXITED(status)) << "a copy crashed";
      if (WEXITSTATUS(status) != 0) ++refused;
    }
    if (fs::exists(report)) reasons += testing::readFile(report);
  }
  EXPECT_EQ(refused, 0) << reasons;
}

TEST_F(StoreOpenFaults, AnEmptyFileWeTakeOverIsMadePrivate) {
  testing::writeFile(file(), "");
  // The mode is set outright because the one given at creation depends on the umask.
  ASSERT_EQ(chmod(file().c_str(), 0644), 0);
  const StoreOpenResult opened = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.status, StoreOpenStatus::CreatedFresh);
  // An open store with a write behind it has its -wal and -shm, which the loop needs to find.
  opened.store->setInt("COINS", 1);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat info {};
    ASSERT_EQ(stat((file().string() + suffix).c_str(), &info), 0) << suffix;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "preferences.db" << suffix;
  }
}

}  // namespace
}  // namespace tg
