// A disk that refuses writes must not take the game down with it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/sqlite_preference_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

TEST(SqliteStoreDiskFailure, FailingWritesAreReportedOnceAndTheStoreKeepsGoing) {
  testing::TempDirectory dir;
  StoreSettings settings;
  settings.directory = dir.path();
  const auto log = dir.path() / "stderr.txt";
  {
    // The block closes this store before fork(), because an SQLite connection must not be carried
    // into a child process.
    auto opened = SqlitePreferenceStore::open(settings);
    ASSERT_TRUE(opened.ok()) << opened.error;
    opened.store->setInt("COINS", 77);
  }

  // The file size limit, the ignored signal and the redirected stderr apply to a whole process, so
  // a child takes them on and the test runner keeps its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    auto opened = SqlitePreferenceStore::open(settings);
    // _exit ends the child without running destructors or the runner's exit handlers. Code 3 means
    // the open failed, 5 a wrong read.
    if (!opened.ok()) _exit(3);
    // From here on no file of ours may grow past 16 KiB: like a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    rlimit limit{16 * 1024, 16 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(200 * 1024, 'x');
    opened.store->setString("BIG", big);
    opened.store->setString("BIG2", big);
    if (opened.store->getInt("COINS") != 77) _exit(5);  // reads still work
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string messages = testing::readFile(log);
  EXPECT_NE(messages.find("preference write failed"), std::string::npos) << messages;
  // Two writes fail but only one line may appear.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;

  auto reopened = SqlitePreferenceStore::open(settings);
  ASSERT_TRUE(reopened.ok()) << reopened.error;
  EXPECT_EQ(reopened.status, StoreOpenStatus::Opened);
  EXPECT_EQ(reopened.store->getInt("COINS"), 77);
  EXPECT_FALSE(reopened.store->hasKey("BIG"));
}

}  // namespace
}  // namespace tg
