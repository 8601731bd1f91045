// The on-disk store keeps every write across reopening and across a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/sqlite_preference_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

// Writes through one store object, ends it, and opens the same path again to see what really
// reached the disk. The end is either an ordinary close at the end of a block or a SIGKILL in a
// forked child. The directory in settings() does not exist at first, so a first open has to create
// it. Two further tests look at file modes and at the default directory instead of values.
class SqliteStorePersistence : public ::testing::Test {
 protected:
  StoreSettings settings() const {
    StoreSettings s;
    s.directory = dir_.path() / "data";
    return s;
  }
  std::filesystem::path file() const { return dir_.path() / "data" / "preferences.db"; }

  testing::TempDirectory dir_;
};

TEST_F(SqliteStorePersistence, ValuesAndTheirTypesSurviveReopening) {
  {
    auto first = SqlitePreferenceStore::open(settings());
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.status, StoreOpenStatus::CreatedFresh);
    EXPECT_EQ(first.store->path(), file());
    first.store->setInt("POINTS", 740);
    first.store->setString("INSTALLDATE", "01/02/2025 03:04:05");
    // A second write to the same key must replace the first, so 741 is expected after reopening,
    // not 740.
    first.store->setInt("POINTS", 741);
  }
  auto second = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.status, StoreOpenStatus::Opened);
  EXPECT_EQ(second.store->getInt("POINTS"), 741);
  // An integer read as text gives an empty string, not its digits, which shows that the type was
  // stored with the value.
  EXPECT_EQ(second.store->getString("POINTS"), "");
  EXPECT_EQ(second.store->getString("INSTALLDATE"), "01/02/2025 03:04:05");
  EXPECT_FALSE(second.store->hasKey("COINS"));
}

TEST_F(SqliteStorePersistence, WriteSurvivesAKillRightAfterItReturns) {
  {
    // The block closes this store before the fork, because an SQLite connection must not be
    // carried into a child process. The child opens its own.
    auto opened = SqlitePreferenceStore::open(settings());
    ASSERT_TRUE(opened.ok()) << opened.error;
    opened.store->setInt("COINS", 10);
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = SqlitePreferenceStore::open(settings());
    // Codes 3 and 4 tell a failed open from a child that lived past the signal, and the assertion
    // on WIFSIGNALED prints them.
    if (!opened.ok()) _exit(3);
    opened.store->setInt("COINS", 12);
    opened.store->setString("PREVAD", "written just before the kill");
    // SIGKILL cannot be caught, so no destructor runs and nothing is flushed on the way out. Only
    // what the two calls had already handed to the system can survive.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto reopened = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(reopened.ok()) << reopened.error;
  EXPECT_EQ(reopened.status, StoreOpenStatus::Opened);
  EXPECT_EQ(reopened.store->getInt("COINS"), 12);
  EXPECT_EQ(reopened.store->getString("PREVAD"), "written just before the kill");
}

TEST_F(SqliteStorePersistence, EmptyFileCountsAsFreshStore) {
  // The store would create this directory itself, but the empty file has to be in place before it
  // opens.
  std::filesystem::create_directories(settings().directory);
  testing::writeFile(file(), "");
  auto opened = SqlitePreferenceStore::open(settings());
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_EQ(opened.status, StoreOpenStatus::CreatedFresh);
  opened.store->setInt("SOUND_ON", 1);
  EXPECT_EQ(opened.store->getInt("SOUND_ON"), 1);
}

TEST_F(SqliteStorePersistence, DirectoryAndFilesArePrivateWhateverTheUmask) {
  StoreSettings s = settings();
  s.directory = dir_.path() / "nested" / "deeper";
  // A umask of 0 removes no permission bits, so the private modes have to come from the store. The
  // mask belongs to the whole process and is put back right after the open.
  mode_t previous = umask(0);
  auto opened = SqlitePreferenceStore::open(s);
  umask(previous);
  ASSERT_TRUE(opened.ok()) << opened.error;
  opened.store->setInt("COINS", 2);

  EXPECT_EQ(testing::modeOf(dir_.path() / "nested"), 0700u);
  EXPECT_EQ(testing::modeOf(s.directory), 0700u);
  const auto db = s.directory / "preferences.db";
  EXPECT_EQ(testing::modeOf(db), 0600u);
  // The write-ahead files exist while the store is open.
  EXPECT_EQ(testing::modeOf(db.string() + "-wal"), 0600u);
  EXPECT_EQ(testing::modeOf(db.string() + "-shm"), 0600u);
}

TEST_F(SqliteStorePersistence, DefaultDirectoryFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer serves only to tell unset from set.
  std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(defaultDataDirectory(), std::filesystem::path("/somewhere/data/teeterglide"));
  // A relative path is not valid in this variable, so the default below the home directory must be
  // used.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultDataDirectory().filename(), "teeterglide");
  EXPECT_NE(defaultDataDirectory().string().find(".local/share/teeterglide"), std::string::npos);
  if (saved) {
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace tg
