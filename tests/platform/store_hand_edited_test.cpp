// A store edited by hand (or by another tool): numbers kept as text or as real numbers read as
// those numbers, and a value the program cannot read is never overwritten before a copy of
// the store as it was has been kept beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "tests/platform/store_full_disk_vfs.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

class HandEditedStore : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.directory = dir_.path();
    auto made = SqlitePreferenceStore::open(settings_);
    ASSERT_TRUE(made.ok()) << made.error;
  }
  fs::path file() const { return dir_.path() / "preferences.db"; }

  // Runs SQL on the file as another tool would.
  void edit(const std::string& sql) const { run(file(), sql); }
  static void run(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(handle);
  }
  // "type:value" of the key in `db`, as SQLite keeps it.
  static std::string stored(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::string out = "absent";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      const std::string sql = "SELECT typeof(value) || ':' || quote(value) FROM preferences WHERE key = '" + key + "'";
      if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      sqlite3_finalize(q);
    }
    sqlite3_close(handle);
    return out;
  }
  std::vector<fs::path> keptCopies() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.path().filename().string().rfind("preferences.db.unreadable-", 0) == 0) found.push_back(e.path());
    return found;
  }

  testing::TempDirectory dir_;
  StoreSettings settings_;
};

TEST_F(HandEditedStore, NumbersKeptAsTextOrRealsReadAsThoseNumbersAndAreWrittenOnWithoutACopy) {
  edit("INSERT INTO preferences VALUES ('POINTS', '1234'), ('COINS', 1234.5), ('LVL', '12'), "
       "('SOUND_ON', ' 1 '), ('BIG', 1e300), ('WIDE', 99999999999)");
  auto opened = SqlitePreferenceStore::open(settings_);
  ASSERT_TRUE(opened.ok()) << opened.error;
  SqlitePreferenceStore& store = *opened.store;
  EXPECT_EQ(store.getInt("POINTS"), 1234);
  EXPECT_EQ(store.getInt("COINS"), 1234);
  EXPECT_EQ(store.getInt("LVL"), 12);
  EXPECT_EQ(store.getInt("SOUND_ON"), 1);
  EXPECT_EQ(store.getInt("BIG"), INT32_MAX);
  EXPECT_EQ(store.getInt("WIDE"), INT32_MAX);
  EXPECT_EQ(store.getString("POINTS"), "1234") << "still the text it is";

  // Two levels' worth, as the path game adds them.
  EXPECT_EQ(store.addInt("POINTS", 45), 1279);
  EXPECT_EQ(store.addInt("POINTS", 46), 1325);
  EXPECT_EQ(store.raiseIntTo("LVL", 13), 13);
  EXPECT_EQ(store.addInt("COINS", 8), 1242);
  EXPECT_EQ(stored(file(), "POINTS"), "integer:1325");
  EXPECT_EQ(stored(file(), "LVL"), "integer:13");
  EXPECT_TRUE(store.keptCopyPath().empty());
  EXPECT_TRUE(keptCopies().empty()) << "every value replaced was read";
}

TEST_F(HandEditedStore, AValueThatCannotBeReadIsOverwrittenOnlyAfterTheStoreIsKeptAside) {
  edit("INSERT INTO preferences VALUES ('SKIN', 'blue'), ('RATESCORE', x'0102'), ('INSTALLDATE', 20240310), "
       "('POINTS', 700)");
  {
    auto opened = SqlitePreferenceStore::open(settings_);
    ASSERT_TRUE(opened.ok()) << opened.error;
    SqlitePreferenceStore& store = *opened.store;
    EXPECT_EQ(store.getInt("SKIN"), 0) << "a word is no number";
    EXPECT_EQ(store.getInt("RATESCORE"), 0);
    store.addInt("POINTS", 45);  // readable: no copy for it
    EXPECT_TRUE(keptCopies().empty());

    store.setInt("SKIN", 3);
    ASSERT_EQ(keptCopies().size(), 1u);
    const fs::path copy = store.keptCopyPath();
    EXPECT_EQ(keptCopies().front(), copy);
    EXPECT_EQ(testing::modeOf(copy), 0600u);
    EXPECT_EQ(stored(copy, "SKIN"), "text:'blue'") << "the copy holds the store as it was";
    EXPECT_EQ(stored(copy, "RATESCORE"), "blob:X'0102'");
    EXPECT_EQ(stored(copy, "POINTS"), "integer:745");
    EXPECT_EQ(stored(file(), "SKIN"), "integer:3");

    // One copy a session holds every value as it was; later overwrites need no other.
    EXPECT_EQ(store.addInt("RATESCORE", 5), 5);
    EXPECT_EQ(keptCopies().size(), 1u);
    EXPECT_EQ(stored(copy, "RATESCORE"), "blob:X'0102'");
  }
  // A text written where a number is stored: the next session keeps its own copy first.
  auto again = SqlitePreferenceStore::open(settings_);
  ASSERT_TRUE(again.ok()) << again.error;
  again.store->setString("INSTALLDATE", "03/10/2024 12:00:00");
  ASSERT_EQ(keptCopies().size(), 2u);
  EXPECT_EQ(stored(again.store->keptCopyPath(), "INSTALLDATE"), "integer:20240310");
  EXPECT_EQ(again.store->getString("INSTALLDATE"), "03/10/2024 12:00:00");
}

TEST_F(HandEditedStore, WithoutRoomForTheCopyTheUnreadableValueStays) {
  edit("INSERT INTO preferences VALUES ('SKIN', 'blue')");
  testing::FullDisk disk;
  auto opened = SqlitePreferenceStore::open(settings_);
  ASSERT_TRUE(opened.ok()) << opened.error;
  disk.refuseWrites(true);
  std::vector<KeyedChange> change;
  change.push_back({"SKIN", PreferenceChange::setInt(3)});
  const StoreWriteOutcome outcome = opened.store->applyChanges(change, 0);
  EXPECT_EQ(outcome.problem, SaveProblem::DiskFull) << outcome.reason;
  EXPECT_TRUE(keptCopies().empty()) << "no half-made copy is left";
  EXPECT_EQ(stored(file(), "SKIN"), "text:'blue'");

  disk.refuseWrites(false);
  EXPECT_TRUE(opened.store->applyChanges(change, 0).written());
  EXPECT_EQ(keptCopies().size(), 1u);
  EXPECT_EQ(stored(file(), "SKIN"), "integer:3");
}

}  // namespace
}  // namespace tg
