// The real program killed with SIGKILL while the path game plays itself and stores its
// points, then started again on the same store: every time the store must open as it was,
// pass SQLite's integrity check, and hold at least the points of every level the program
// had reported finished before the kill. 2 kills here; TG_RELIABILITY_LONG=1 makes 200.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/reliability/reliability_options.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/sys/random.h"
#include "tests/reliability/temp_folder.h"

namespace tg {
namespace {

struct KilledRun {
  int levelsReported = 0;
  long long pointsReported = 0;  // the sum over the reported levels
  bool killed = false;
  std::string lastLines;
};

// The points on a result line ("level 3  10 x 8  path 29  runs 4  moves 8  points 45").
long long pointsOn(const std::string& line) {
  const size_t at = line.find("points ");
  return at == std::string::npos ? 0 : std::atoll(line.c_str() + at + 7);
}

// Starts the path autoplay on `dataDir`; kills it `delayMicroseconds` after its first result
// line (or after its start, when `afterFirstLevel` is false).
KilledRun playAndKill(const std::string& dataDir, uint64_t seed, bool afterFirstLevel, int delayMicroseconds) {
  KilledRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const std::string seedText = std::to_string(seed);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execl(TG_BINARY, TG_BINARY, "--headless", "--autoplay", "--game", "path", "--levels", "1000000", "--seed",
          seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string pending;
  auto readSome = [&](int waitMs) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (line.rfind("level ", 0) != 0) continue;
      ++run.levelsReported;
      run.pointsReported += pointsOn(line);
      run.lastLines = line;
    }
    return true;
  };
  if (afterFirstLevel) {
    while (run.levelsReported == 0 && readSome(30000)) {
    }
  }
  const timespec pause{delayMicroseconds / 1000000, static_cast<long>(delayMicroseconds % 1000000) * 1000};
  nanosleep(&pause, nullptr);
  kill(child, SIGKILL);
  while (readSome(30000)) {
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

struct StoredState {
  std::string integrity = "cannot open";
  long long points = 0;
};

StoredState readStore(const std::string& file) {
  StoredState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
    if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'POINTS'", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW) {
      state.points = sqlite3_column_int64(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return state;
}

TEST(CrashSafety, TheGameKilledWhilePlayingKeepsThePointsOfEveryFinishedLevel) {
  test::TempFolder folder;
  const std::string dataDir = folder.path() + "/data";
  const int kills = reliabilityLongMode() ? 200 : 2;
  Random random(reliabilitySeed());
  long long pointsFloor = 0;
  int levels = 0;
  for (int i = 0; i < kills; ++i) {
    // Mostly while it plays; one kill in five while it starts and opens or makes the store.
    const bool whilePlaying = random.range(0, 5) != 0;
    const int delay = whilePlaying ? random.range(0, 150000) : random.range(0, 60000);
    const KilledRun run = playAndKill(dataDir, reliabilitySeed() + uint64_t(i), whilePlaying, delay);
    ASSERT_TRUE(run.killed) << "kill " << i << ": the program ended on its own";
    if (whilePlaying) {
      ASSERT_GT(run.levelsReported, 0) << "kill " << i << ": the program finished no level";
    }
    levels += run.levelsReported;
    pointsFloor += run.pointsReported;

    StoreOpenResult opened = [&] {
      StoreSettings settings;
      settings.directory = dataDir;
      return SqlitePreferenceStore::open(settings);
    }();
    if (run.levelsReported > 0 || opened.status != StoreOpenStatus::CreatedFresh) {
      ASSERT_EQ(opened.status, StoreOpenStatus::Opened)
          << "kill " << i << " after " << delay << " us: " << storeOpenStatusName(opened.status) << " " << opened.error;
    }
    ASSERT_TRUE(opened.ok()) << opened.error;
    const std::string file = opened.store->path().string();
    opened.store.reset();
    const StoredState stored = readStore(file);
    ASSERT_EQ(stored.integrity, "ok") << "kill " << i;
    // The level in flight may have stored its points before the kill: more is fine, less is lost.
    ASSERT_GE(stored.points, pointsFloor) << "kill " << i << ": points of finished levels are gone (last: "
                                          << run.lastLines << ")";
    pointsFloor = stored.points;
  }
  std::printf("%d kills of the program, %d levels finished and kept, %lld points kept\n", kills, levels,
              pointsFloor);
}

}  // namespace
}  // namespace tg
