// The real program plays the path game by itself while its store meets what real life does to
// a save file: another program holding the write lock, the disk filling up during play, a
// second copy of the game on the same data folder. Every level's points and the level are
// on disk at the end, what the completion panel said was earned is never lost, and no write
// makes the game wait for the lock. Quitting while the disk is still full says what could
// not be saved.
//
// TG_RELIABILITY_LONG=1: two copies for minutes, and a lock taken at random moments for up to
// three seconds at a time during a long run; each prints its figures (writes, written later,
// refused attempts, lost).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "platform/sys/random.h"
#include "tests/reliability/reliability_options.h"
#include "tests/reliability/small_file_system.h"
#include "tests/reliability/temp_folder.h"

namespace tg {
namespace {

using Clock = std::chrono::steady_clock;

struct LevelLine {
  int level = 0;
  int points = 0;
};

// One run of `--headless --autoplay --game path` on a data folder, read as it goes.
class AutoplayRun {
 public:
  AutoplayRun(const std::string& dataDir, int levels, uint64_t seed, std::string errorFile)
      : errorFile_(std::move(errorFile)) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string levelsText = std::to_string(levels), seedText = std::to_string(seed);
    child_ = fork();
    if (child_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      if (!freopen(errorFile_.c_str(), "w", stderr)) _exit(126);
      execl(TG_BINARY, TG_BINARY, "--headless", "--autoplay", "--game", "path", "--levels", levelsText.c_str(),
            "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~AutoplayRun() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Reads what is there within waitMs; false at the end of the output or when nothing came.
  bool readSome(int waitMs) {
    if (out_ < 0) return false;
    pollfd ready{out_, POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    pending_.append(buffer, size_t(n));
    for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
      LevelLine l;
      int width = 0, depth = 0, path = 0, runs = 0, moves = 0;
      if (std::sscanf(pending_.c_str(), "level %d  %d x %d  path %d  runs %d  moves %d  points %d", &l.level, &width,
                      &depth, &path, &runs, &moves, &l.points) == 7)
        lines_.push_back(l);
    }
    return true;
  }
  // Reads until `count` levels were reported in all, the output ends or `seconds` pass.
  bool waitForLevels(size_t count, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (lines_.size() < count && !ended_ && Clock::now() < until) readSome(50);
    return lines_.size() >= count;
  }
  // Reads to the end and returns the exit code (-1 when it did not exit by itself).
  int finish(double seconds = 240) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_ && Clock::now() < until) readSome(200);
    if (!ended_) return -1;
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Reads on until `part` shows in the error output, the output ends or `seconds` pass.
  bool waitForError(const std::string& part, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_ && Clock::now() < until) {
      if (errors().find(part) != std::string::npos) return true;
      readSome(20);
    }
    return errors().find(part) != std::string::npos;
  }
  bool ended() const { return ended_; }
  const std::vector<LevelLine>& levels() const { return lines_; }
  long long pointsSum() const {
    long long sum = 0;
    for (const LevelLine& l : lines_) sum += l.points;
    return sum;
  }
  std::string errors() const {
    std::ifstream in(errorFile_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::string errorFile_;
  pid_t child_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string pending_;
  std::vector<LevelLine> lines_;
};

struct Stored {
  long long points = -1, level = -1;
};

// What another program reading the store sees now.
Stored readStored(const std::string& dataDir) {
  Stored s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/preferences.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences WHERE key IN ('POINTS', 'LVL')", -1, &q,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        (key == "POINTS" ? s.points : s.level) = sqlite3_column_int64(q, 1);
      }
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return s;
}

// The store's write lock, taken as another program takes it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& dataDir) {
    if (sqlite3_open((dataDir + "/preferences.db").c_str(), &db_) != SQLITE_OK) return;
    sqlite3_busy_timeout(db_, 5000);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldLock() {
    if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// The program's own figures, from its last line about saving ("saving: 12 writes, ...").
struct SavingFigures {
  long long writes = 0, later = 0, refused = 0, lost = -1;
};
SavingFigures figuresIn(const std::string& errors) {
  SavingFigures f;
  const size_t at = errors.rfind("saving: ");
  if (at != std::string::npos)
    std::sscanf(errors.c_str() + at,
                "saving: %lld writes, %lld kept in memory and written later, %lld attempts refused, %lld lost",
                &f.writes, &f.later, &f.refused, &f.lost);
  return f;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void expectEverythingStored(const std::string& dataDir, const std::vector<const AutoplayRun*>& runs) {
  const Stored stored = readStored(dataDir);
  long long points = 0;
  int highest = 0;
  for (const AutoplayRun* r : runs) {
    points += r->pointsSum();
    for (const LevelLine& l : r->levels()) highest = std::max(highest, l.level);
  }
  EXPECT_EQ(stored.points, points) << "points the completion panel said were earned are not all stored";
  EXPECT_GE(stored.level, highest) << "the level went back";
}

// Enough levels to outlast a problem of a few seconds.
// Under the sanitizers the program plays several times slower; fewer levels keep these runs
// inside the test's time while still playing on well past the held lock or the full disk.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kLevelsAround = 40;
#else
constexpr int kLevelsAround = 150;
#endif

TEST(SavedProgress, AHeldLockNeitherStopsTheGameNorLosesItsProgress) {
  test::TempFolder folder;
  const std::string data = folder.path() + "/data";
  AutoplayRun run(data, kLevelsAround, reliabilitySeed(), folder.path() + "/errors.txt");
  ASSERT_TRUE(run.waitForLevels(1, 60)) << run.errors();
  {
    HeldLock other(data);
    ASSERT_TRUE(other.held());
    const size_t before = run.levels().size();
    // Each level writes the points, the level and the reward status: a write that waited
    // for the lock (two seconds each, as it did) would allow no five levels in eight seconds.
    EXPECT_TRUE(run.waitForLevels(before + 5, 8)) << "the game waited for the lock";
    // The program tells of the problem once it has lasted a second.
    EXPECT_TRUE(run.waitForError("another program is using the save file", 30)) << run.errors();
    EXPECT_LT(readStored(data).points, run.pointsSum()) << "the lock really kept writes from the disk";
    ASSERT_LT(run.levels().size(), size_t(kLevelsAround)) << "the game ended while the lock was held: give it more levels";
  }
  ASSERT_EQ(run.finish(), 0) << run.errors();
  ASSERT_EQ(run.levels().size(), size_t(kLevelsAround));
  expectEverythingStored(data, {&run});
  EXPECT_EQ(readStored(data).level, run.levels().back().level);
  const std::string errors = run.errors();
  EXPECT_TRUE(contains(errors, "saved to " + data + "/preferences.db again")) << errors;
  EXPECT_EQ(figuresIn(errors).lost, 0) << errors;
}

TEST(SavedProgress, ADiskThatFillsDuringPlayLosesNothingOnceThereIsRoomAgain) {
  test::SmallFileSystem disk(16 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small file system of our own: " << disk.why();
  const std::string data = disk.path() + "/data";
  test::TempFolder errorsFolder;
  AutoplayRun run(data, kLevelsAround, reliabilitySeed(), errorsFolder.path() + "/errors.txt");
  ASSERT_TRUE(run.waitForLevels(1, 60)) << run.errors();
  ASSERT_GT(disk.fill(), 0u);
  const size_t before = run.levels().size();
  EXPECT_TRUE(run.waitForLevels(before + 5, 8)) << "the game waited for the disk";
  EXPECT_TRUE(run.waitForError("the disk is full", 30)) << run.errors();
  EXPECT_LT(readStored(data).points, run.pointsSum()) << "the full disk really refused writes";
  ASSERT_LT(run.levels().size(), size_t(kLevelsAround)) << "the game ended while the disk was full: give it more levels";
  disk.free();
  ASSERT_EQ(run.finish(), 0) << run.errors();
  ASSERT_EQ(run.levels().size(), size_t(kLevelsAround));
  expectEverythingStored(data, {&run});
  const std::string errors = run.errors();
  EXPECT_TRUE(contains(errors, "saved to " + data + "/preferences.db again")) << errors;
  EXPECT_EQ(figuresIn(errors).lost, 0) << errors;
}

TEST(SavedProgress, QuittingWhileTheDiskIsStillFullSaysWhatCouldNotBeSaved) {
  test::SmallFileSystem disk(16 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small file system of our own: " << disk.why();
  const std::string data = disk.path() + "/data";
  test::TempFolder errorsFolder;
  AutoplayRun run(data, 6, reliabilitySeed(), errorsFolder.path() + "/errors.txt");
  ASSERT_TRUE(run.waitForLevels(1, 60)) << run.errors();
  ASSERT_GT(disk.fill(), 0u);
  EXPECT_EQ(run.finish(), 1) << "progress lost is an error: " << run.errors();
  ASSERT_EQ(run.levels().size(), 6u);
  disk.free();

  const std::string errors = run.errors();
  const size_t at = errors.find("progress not saved to " + data + "/preferences.db (the disk is full): ");
  ASSERT_NE(at, std::string::npos) << errors;
  const Stored stored = readStored(data);
  // What the message says is lost is exactly what the store lacks.
  long long lostPoints = 0;
  const size_t pointsAt = errors.find("POINTS + ", at);
  ASSERT_NE(pointsAt, std::string::npos) << errors;
  lostPoints = std::atoll(errors.c_str() + pointsAt + 9);
  EXPECT_GT(lostPoints, 0);
  EXPECT_EQ(stored.points + lostPoints, run.pointsSum()) << errors;
  EXPECT_TRUE(contains(errors, "LVL at least " + std::to_string(run.levels().back().level))) << errors;
  EXPECT_GT(figuresIn(errors).lost, 0) << errors;
}

// Two copies on one data folder from the same moment, a third program watching the store.
void playTwoCopies(int levelsEach) {
  test::TempFolder folder;
  const std::string data = folder.path() + "/data";
  {
    StoreSettings s;
    s.directory = data;
    ASSERT_TRUE(SqlitePreferenceStore::open(s).ok());
  }
  AutoplayRun first(data, levelsEach, reliabilitySeed(), folder.path() + "/first.txt");
  AutoplayRun second(data, levelsEach, reliabilitySeed() + 1, folder.path() + "/second.txt");
  std::atomic<bool> done{false};
  std::atomic<int> pointsFell{0}, levelFell{0}, readings{0};
  std::thread watcher([&] {
    Stored last{0, 0};
    while (!done) {
      const Stored now = readStored(data);
      // -1: not there yet.
      if (now.points >= 0 && now.level >= 0) {
        pointsFell += now.points < last.points;
        levelFell += now.level < last.level;
        last = now;
        ++readings;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::seconds(60 + levelsEach / 2);
  // Both are read all the time: a full pipe would stop a copy.
  while ((!first.ended() || !second.ended()) && Clock::now() < deadline) {
    first.readSome(5);
    second.readSome(5);
  }
  const int firstCode = first.finish(), secondCode = second.finish();
  done = true;
  watcher.join();
  EXPECT_EQ(firstCode, 0) << first.errors();
  EXPECT_EQ(secondCode, 0) << second.errors();
  EXPECT_EQ(first.levels().size(), size_t(levelsEach));
  EXPECT_EQ(second.levels().size(), size_t(levelsEach));
  EXPECT_EQ(pointsFell.load(), 0) << "in " << readings << " readings";
  EXPECT_EQ(levelFell.load(), 0) << "in " << readings << " readings";
  expectEverythingStored(data, {&first, &second});
  for (const AutoplayRun* r : {&first, &second}) {
    for (size_t i = 1; i < r->levels().size(); ++i)
      ASSERT_GT(r->levels()[i].level, r->levels()[i - 1].level) << "a copy went back a level";
  }
  const SavingFigures a = figuresIn(first.errors()), b = figuresIn(second.errors());
  std::printf("two copies, %d levels each in %.0f s: %lld writes, %lld written later, %lld attempts refused, %lld lost\n",
              levelsEach, std::chrono::duration<double>(Clock::now() - started).count(), a.writes + b.writes,
              a.later + b.later, a.refused + b.refused, std::max(a.lost, 0LL) + std::max(b.lost, 0LL));
}

TEST(SavedProgress, TwoCopiesOnOneFolderLoseNoPointsAndNeverTakeTheLevelBack) {
  playTwoCopies(reliabilityLongMode() ? 6000 : 40);
}

TEST(SavedProgress, ALockTakenAtRandomMomentsLosesNothing) {
  test::TempFolder folder;
  const std::string data = folder.path() + "/data";
  const int levels = reliabilityLongMode() ? 6000 : kLevelsAround;
  AutoplayRun run(data, levels, reliabilitySeed(), folder.path() + "/errors.txt");
  ASSERT_TRUE(run.waitForLevels(1, 60)) << run.errors();
  Random random(reliabilitySeed());
  int holds = 0;
  double heldSeconds = 0;
  const auto started = Clock::now();
  const auto deadline = started + std::chrono::seconds(60 + levels / 2);
  // Until the last level is reported: the lock is let go before the program's last
  // attempt at quitting, which waits a second for it.
  auto playing = [&] { return !run.ended() && run.levels().size() < size_t(levels); };
  while (playing() && Clock::now() < deadline) {
    // Free for 0 to 2 s, then held for 0.2 to 3 s.
    const auto freeUntil = Clock::now() + std::chrono::milliseconds(random.range(0, 2000));
    while (Clock::now() < freeUntil && playing()) run.readSome(10);
    if (!playing()) break;
    const auto holdFor = std::chrono::milliseconds(random.range(200, 3000));
    {
      HeldLock other(data);
      ASSERT_TRUE(other.held());
      const auto heldAt = Clock::now();
      while (Clock::now() - heldAt < holdFor && playing()) run.readSome(10);
      heldSeconds += std::chrono::duration<double>(Clock::now() - heldAt).count();
    }
    ++holds;
  }
  ASSERT_EQ(run.finish(), 0) << run.errors();
  ASSERT_EQ(run.levels().size(), size_t(levels));
  EXPECT_GE(holds, 1) << "the run ended before the lock was ever taken";
  expectEverythingStored(data, {&run});
  const SavingFigures f = figuresIn(run.errors());
  EXPECT_EQ(f.lost, 0) << run.errors();
  std::printf("%d levels, the lock held %d times for %.0f s of %.0f s: %lld writes, %lld written later, "
              "%lld attempts refused, %lld lost\n",
              levels, holds, heldSeconds, std::chrono::duration<double>(Clock::now() - started).count(), f.writes,
              f.later, f.refused, f.lost);
}

}  // namespace
}  // namespace tg
