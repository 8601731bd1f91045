// What the store does with a damaged, locked or forbidden file: damage is
// moved aside and replaced; a lock or a permission problem is reported and the
// file is left exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/sqlite_preference_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// Puts the store file into a bad state, opens it, and checks which of two paths was taken. Damage
// must end in a fresh store, with the old file and its companions kept under a new name. Locks,
// permissions, blocked paths and foreign databases must end in a refusal with nothing moved. The
// fixture builds a store that was closed properly or one left by a killed process, and the
// parameterized suites apply their damage or lock on top. corruptCopies() shows whether anything
// was moved aside.
class SqliteStoreRecovery : public ::testing::Test {
 protected:
  StoreSettings settings() const {
    StoreSettings s;
    s.directory = dir_.path();
    // In the lock tests the holder never lets go during the open, so the wait is kept short and
    // merely has to run out.
    s.openLockWaitSeconds = 0.05;
    return s;
  }
  fs::path file() const { return dir_.path() / "preferences.db"; }
  std::string companion(const char* suffix) const { return file().string() + suffix; }

  // A store with values whose last writes are still in the -wal file, as a
  // crash leaves it.
  void makeStoreLeftByACrash() {
    // The closed store comes first so that the main file already holds 500 and the filler keys.
    // The child then adds 501, which stays in the -wal.
    makeClosedStore();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto opened = SqlitePreferenceStore::open(settings());
      if (!opened.ok()) _exit(3);
      opened.store->setInt("COINS", 501);
      // A normal close would fold the -wal into the main file and delete both companions, which
      // the parent needs to find.
      raise(SIGKILL);
      _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(companion("-wal")));
    ASSERT_TRUE(fs::exists(companion("-shm")));
  }

  void makeClosedStore() {
    auto opened = SqlitePreferenceStore::open(settings());
    ASSERT_TRUE(opened.ok()) << opened.error;
    opened.store->setInt("COINS", 500);
    // The filler comes to at least 20,000 bytes, which spreads the table over several pages and
    // takes the file past the 8192 bytes that damagePages asks for.
    for (int i = 0; i < 200; ++i) opened.store->setString("K" + std::to_string(i), std::string(100, 'v'));
  }

  std::vector<fs::path> corruptCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      // The names of moved companions contain this part too, so an empty result means that neither
      // the file nor a companion was moved.
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  testing::TempDirectory dir_;
};

struct Damage {
  const char* name;
  bool crashFirst;  // leave -wal and -shm beside the damaged file
  // A plain function pointer is enough, since lambdas without captures convert to it.
  void (*apply)(const fs::path& file);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damage& value, std::ostream* out) { *out << value.name; }

// Keeps the header, so only SQLite itself can tell.
void damagePages(const fs::path& file) {
  std::string bytes = testing::readFile(file);
  ASSERT_GT(bytes.size(), 8192u);
  // The low byte of the position is mixed in, so the bytes vary: position 4096 gets 0xA5 and 4097
  // gets 0xA4. The size check above makes sure that more than 4096 bytes are overwritten.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  testing::writeFile(file, bytes);
}

// Renames the key in the key index only: the file's structure stays sound, so only a check of
// the index against the table can tell.
void damageKeyIndex(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // The index comes from the key's uniqueness and has a generated name, so it is looked up by its
  // table. SQLite is asked for the page size as well, so none is assumed.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                               "sqlite_master WHERE type = 'index' AND tbl_name = 'preferences'",
                               -1, &query, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  const std::size_t page = static_cast<std::size_t>(sqlite3_column_int(query, 0));
  const std::size_t pageSize = static_cast<std::size_t>(sqlite3_column_int(query, 1));
  sqlite3_finalize(query);
  // The connection is closed before the file is edited directly, so SQLite cannot write over the
  // change.
  sqlite3_close(db);
  std::string bytes = testing::readFile(file);
  ASSERT_GE(bytes.size(), page * pageSize);
  // SQLite counts pages from 1, so with 4096-byte pages page 3 covers bytes 8192 to 12287. The
  // search starts at the index page because the table holds COINS as well, and the next check
  // rejects a match beyond that page.
  const std::size_t at = bytes.find("COINS", (page - 1) * pageSize);
  ASSERT_LT(at, page * pageSize) << "the key index holds COINS";
  // COINS becomes COINX. The length is the same and it still sorts before the K keys, so the index
  // stays well formed and merely disagrees with the table.
  bytes[at + 4] = 'X';
  testing::writeFile(file, bytes);
}

// The kinds differ in how deep one must look: some spoil the header that every SQLite file starts
// with, others leave it whole and spoil pages or a single index entry. Those with true also have a
// -wal and -shm beside them, which must move along with the file.
const Damage kDamages[] = {
    {"GarbageBytes", true,
     [](const fs::path& file) {
       std::string garbage(4096, '\0');
       for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7 + 3);
       testing::writeFile(file, garbage);
     }},
    {"TruncatedHeader", true, [](const fs::path& file) { fs::resize_file(file, 40); }},
    {"OverwrittenHeader", true,
     [](const fs::path& file) {
       std::string bytes = testing::readFile(file);
       // An SQLite file starts with a 16-byte signature. The replacement is just as long, so
       // everything after it keeps its place.
       bytes.replace(0, 16, "not a database!!");
       testing::writeFile(file, bytes);
     }},
    {"ShortText", false, [](const fs::path& file) { testing::writeFile(file, "hello\n"); }},
    {"DamagedPages", false, damagePages},
    {"DamagedPagesAfterACrash", true, damagePages},
    {"KeyIndexOutOfStepWithTable", false, damageKeyIndex},
};

class SqliteStoreDamage : public SqliteStoreRecovery,
                          public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteStoreDamage, DamagedFileIsMovedAsideWithCompanionsAndReplaced) {
  const Damage& damage = GetParam();
  if (damage.crashFirst) {
    // A fatal assertion inside a helper leaves only the helper. This wrapper stops the test as
    // well, so damage is not applied to a store that was never built.
    ASSERT_NO_FATAL_FAILURE(makeStoreLeftByACrash());
  } else {
    makeClosedStore();
  }
  damage.apply(file());
  const std::string damagedBytes = testing::readFile(file());
  // The copy is taken before the open, because opening a store may replay or reset its -wal.
  const std::string walBytes = fs::exists(companion("-wal")) ? testing::readFile(companion("-wal")) : "";

  auto opened = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.status, StoreOpenStatus::RecoveredFromCorruption);
  EXPECT_FALSE(opened.error.empty());
  // The old store held 500, or 501 after the crash, so 0 proves that no old value was carried
  // over.
  EXPECT_EQ(opened.store->getInt("COINS"), 0) << "the fresh store starts empty";
  opened.store->setInt("COINS", 2);

  const fs::path moved = opened.movedAsidePath;
  EXPECT_EQ(moved.parent_path(), dir_.path());
  // rfind with position 0 matches only at the start of the name, so a result of 0 means that the
  // name begins with this prefix.
  EXPECT_EQ(moved.filename().string().rfind("preferences.db.corrupt-", 0), 0u) << moved;
  EXPECT_TRUE(testing::readFile(moved) == damagedBytes) << "the old file is kept byte for byte";
  if (damage.crashFirst) {
    EXPECT_TRUE(fs::exists(moved.string() + "-wal"));
    // The -shm is an index SQLite can rebuild from the -wal, so only its presence is checked, not
    // its bytes.
    EXPECT_TRUE(fs::exists(moved.string() + "-shm"));
    EXPECT_TRUE(testing::readFile(moved.string() + "-wal") == walBytes) << "the -wal is kept as it was";
  }
  // The replacement is closed before it is opened again, so the 2 read below comes from disk. The
  // Opened status shows that recovery does not repeat.
  opened.store.reset();

  auto again = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.status, StoreOpenStatus::Opened);
  EXPECT_EQ(again.store->getInt("COINS"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(SqliteStoreRecovery, SecondRecoveryInTheSameSecondGetsItsOwnName) {
  testing::writeFile(file(), "first damaged file");
  auto first = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(first.ok());
  // The first replacement is closed before its file is overwritten with new damage. The path in
  // movedAsidePath is a separate member and stays usable.
  first.store.reset();
  testing::writeFile(file(), "second damaged file");
  auto second = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(second.ok());
  // Two recoveries this close together can share a timestamp. If they shared a name as well, the
  // second would replace the first rescued file, so both contents are checked too.
  EXPECT_NE(first.movedAsidePath, second.movedAsidePath);
  EXPECT_EQ(testing::readFile(first.movedAsidePath), "first damaged file");
  EXPECT_EQ(testing::readFile(second.movedAsidePath), "second damaged file");
}

// Another program holding the store, in the two journal modes it may use.
struct Holder {
  const char* name;
  // The statements end inside an open transaction, and that is what keeps the lock until the test
  // rolls back.
  const char* setup;  // run on a connection that then keeps its lock
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Holder& value, std::ostream* out) { *out << value.name; }

// In WAL mode BEGIN EXCLUSIVE still lets readers in, so the first holder also sets the exclusive
// locking mode before it touches the file. In rollback journal mode BEGIN EXCLUSIVE alone shuts
// out readers.
const Holder kHolders[] = {
    {"WalExclusiveLockingMode", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "INSERT INTO preferences VALUES ('HOLDER', 1);"},
    {"RollbackJournalExclusive", "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                                 "INSERT INTO preferences VALUES ('HOLDER', 1);"},
};

class SqliteStoreLocked : public SqliteStoreRecovery,
                          public ::testing::WithParamInterface<Holder> {};

TEST_P(SqliteStoreLocked, LockedStoreIsReportedAndLeftUntouched) {
  makeClosedStore();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(other, GetParam().setup, nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  // The snapshot follows the setup because switching the journal mode rewrites the file header.
  // Taken earlier, it would blame the store for the holder's change.
  const std::string before = testing::readFile(file());

  auto opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Locked) << opened.error;
  EXPECT_NE(opened.error.find(file().string()), std::string::npos) << opened.error;
  EXPECT_TRUE(testing::readFile(file()) == before) << "the store file was changed";
  EXPECT_TRUE(corruptCopies().empty());

  // The rollback discards the HOLDER row, which is why the key must be missing below while COINS
  // is still 500.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto later = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(later.ok()) << later.error;
  EXPECT_EQ(later.store->getInt("COINS"), 500) << "nothing was lost while it was locked";
  EXPECT_FALSE(later.store->hasKey("HOLDER"));
}

INSTANTIATE_TEST_SUITE_P(Holders, SqliteStoreLocked, ::testing::ValuesIn(kHolders),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(SqliteStoreRecovery, FileWithoutPermissionsIsReportedNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  makeClosedStore();
  const std::string before = testing::readFile(file());
  ASSERT_EQ(chmod(file().c_str(), 0), 0);

  auto opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable);
  // Leaving out the first letter lets the check match the word with a capital or a small p.
  EXPECT_NE(opened.error.find("ermission"), std::string::npos) << opened.error;
  EXPECT_TRUE(corruptCopies().empty());
  // The mode has to be restored before the bytes can be read back for the comparison.
  chmod(file().c_str(), 0600);
  EXPECT_TRUE(testing::readFile(file()) == before) << "the store file was changed";
}

TEST_F(SqliteStoreRecovery, DirectoryWithoutWritePermissionIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in directories whatever their mode";
  makeClosedStore();
  // Mode 0500 allows listing and entering but not creating files, and a store in WAL mode needs to
  // create its -wal and -shm here.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0500), 0);
  auto opened = SqlitePreferenceStore::open(settings());
  // Write permission returns before the checks, since files in the directory cannot be deleted
  // without it.
  chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable) << opened.error;
  EXPECT_TRUE(corruptCopies().empty());
}

// Problems that even root meets: they must not be taken for damage either.
TEST_F(SqliteStoreRecovery, StorePathThatIsADirectoryIsReportedNotReplaced) {
  // SQLite cannot open a directory as a database. That failure says nothing about damaged content,
  // so the directory must stay where it is.
  fs::create_directories(file());
  auto opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable);
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(SqliteStoreRecovery, UnopenableWriteAheadFileIsReportedNotReplaced) {
  makeClosedStore();
  // The store file itself is sound and only its companion cannot be opened. Treating that as
  // corruption would set good values aside.
  fs::create_directories(companion("-wal"));  // in the way of the -wal file
  const std::string before = testing::readFile(file());
  auto opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable) << opened.error;
  EXPECT_TRUE(testing::readFile(file()) == before) << "the store file was changed";
  EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(SqliteStoreRecovery, DataDirectoryThatIsAFileIsReported) {
  StoreSettings s = settings();
  // settings() returns a copy, so the change stays in this test. A regular file at this path
  // leaves no room for a data directory.
  s.directory = dir_.path() / "plain-file";
  testing::writeFile(s.directory, "x");
  auto opened = SqlitePreferenceStore::open(s);
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable);
  EXPECT_FALSE(opened.error.empty());
}

TEST_F(SqliteStoreRecovery, ForeignDatabaseIsReportedNotReplaced) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // This is a healthy SQLite file whose table has other columns. It passes as a database, unlike
  // the damaged kinds, so it has to be refused without being renamed.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE preferences (name TEXT, amount INTEGER)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  auto opened = SqlitePreferenceStore::open(settings());
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.status, StoreOpenStatus::Unreadable) << opened.error;
  EXPECT_TRUE(corruptCopies().empty());
}

}  // namespace
}  // namespace tg
