// The headless autoplay command: N levels in a row through the real swipe path, one grid and
// one result line each, the store's level advancing, and the same seed giving the same output.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/run_program.h"
#include "path/path_grid.h"
#include "path/path_rules.h"
#include "services/preference_keys.h"
#include "platform/store/sqlite_preference_store.h"

namespace tg {
namespace {

// Runs the built program through a shell pipe, splits what it prints into levels, and checks those
// against the preference store the run leaves in its data directory. In the output a level's grid
// rows come first and its result line closes them, so the parsers treat the result line as the end
// of a block. Each test works in its own temporary directory. The child has ended before the store
// is opened, so the values read are the ones it left behind.
struct AutoplayOutput {
  int exitCode = -1;
  std::string out;
};

// The directory goes between single quotes in a shell command, so it must not contain a single
// quote itself. Error output is dropped, which leaves only the level blocks in `out`.
AutoplayOutput autoplay(const std::string& dataDir, int levels, int seed) {
  const std::string cmd = std::string("'") + TG_BINARY + "' --headless --game path --autoplay --levels " +
                          std::to_string(levels) + " --seed " + std::to_string(seed) + " --data-dir '" + dataDir +
                          "' 2>/dev/null </dev/null";
  // If the pipe cannot be opened the exit code stays -1, which the callers' check for 0 catches.
  AutoplayOutput r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  // Reading to the end of the output comes first: closing the pipe early could stop a program that
  // is still printing. pclose then waits for the child and gives its wait status.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// -999 marks a store that did not open, so that failure shows up as a value no test here expects.
int32_t storedInt(const std::string& dataDir, std::string_view key) {
  StoreSettings s;
  s.directory = dataDir;
  StoreOpenResult opened = SqlitePreferenceStore::open(s);
  return opened.store ? opened.store->getInt(key) : -999;
}

TEST(PathAutoplay, PlaysLevelsInARowAndRepeatsWithTheSameSeed) {
  test::TempDirectory dir;
  constexpr int kLevels = 10;
  const AutoplayOutput a = autoplay(dir.path() + "/a", kLevels, 42);
  ASSERT_EQ(a.exitCode, 0) << a.out;
  std::istringstream lines(a.out);
  std::string line;
  std::vector<std::string> grid;
  int levelsSeen = 0;
  int32_t pointsSum = 0;
  while (std::getline(lines, line)) {
    int level = 0, width = 0, depth = 0, path = 0, runs = 0, moves = 0, points = 0;
    char rest = 0;
    // The final %c catches text after the points: a clean result line converts exactly 7 fields,
    // one with a tail converts 8. A grid row fails at the word "level" and converts none. Whatever
    // does not give 7 is kept as a grid row, so a stray line would upset the depth check below.
    if (std::sscanf(line.c_str(), "level %d  %d x %d  path %d  runs %d  moves %d  points %d%c", &level, &width, &depth,
                    &path, &runs, &moves, &points, &rest) != 7) {
      grid.push_back(line);
      continue;
    }
    ++levelsSeen;
    // The directory is new, so play starts at level 1 and the level number equals the count of
    // result lines.
    EXPECT_EQ(level, levelsSeen);
    ASSERT_EQ(int(grid.size()), depth) << "one line per z";
    const PathGrid g = PathGrid::fromRows(grid);
    EXPECT_EQ(g.sizeX(), width) << "one character per x";
    EXPECT_EQ(grid[1][1], 'S');
    EXPECT_EQ(g.pathCount(), path);
    for (const std::string& row : grid) EXPECT_EQ(row.find_first_not_of("#.S"), std::string::npos) << row;
    EXPECT_GE(runs, 1);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(points, levelPoints(path, level));
    pointsSum += points;
    grid.clear();
  }
  EXPECT_EQ(levelsSeen, kLevels);
  EXPECT_EQ(storedInt(dir.path() + "/a", keys::kLevel), kLevels) << "the last level played is the current one";
  EXPECT_EQ(storedInt(dir.path() + "/a", keys::kPoints), pointsSum);

  // A separate directory is needed, because a second run on /a would go on from its stored level
  // 10 instead of starting at 1.
  const AutoplayOutput b = autoplay(dir.path() + "/b", kLevels, 42);
  EXPECT_EQ(b.out, a.out) << "same seed, same play";
  const AutoplayOutput c = autoplay(dir.path() + "/c", kLevels, 43);
  EXPECT_NE(c.out, a.out);
}

// Each level's grid with its result line, in the order played.
std::vector<std::string> levelsOf(const std::string& out) {
  std::vector<std::string> levels;
  std::istringstream lines(out);
  std::string line, block;
  while (std::getline(lines, line)) {
    block += line + "\n";
    // The exchange hands over the finished block and leaves an empty one for the next level. Rows
    // after the last result line are dropped.
    if (line.rfind("level ", 0) == 0) levels.push_back(std::exchange(block, {}));
  }
  return levels;
}

// Planning a level and playing it: the seed that played up to level 5 on a data folder shows
// that same level 5 when it opens the folder again (the window opens it the same way).
TEST(PathAutoplay, TheSameSeedOpensTheLevelItReachedByPlay) {
  test::TempDirectory dir;
  const AutoplayOutput played = autoplay(dir.path(), 5, 42);
  ASSERT_EQ(played.exitCode, 0) << played.out;
  const std::vector<std::string> levels = levelsOf(played.out);
  ASSERT_EQ(levels.size(), 5u);
  ASSERT_EQ(storedInt(dir.path(), keys::kLevel), 5);
  // Asking for one level on the same directory replays the stored level 5, so the output should be
  // a single block equal to the fifth of the first run.
  const AutoplayOutput opened = autoplay(dir.path(), 1, 42);
  ASSERT_EQ(opened.exitCode, 0) << opened.out;
  EXPECT_EQ(levelsOf(opened.out), std::vector<std::string>{levels.back()});
}

struct LevelLine {
  int level = 0, path = 0, points = 0;
};
// Grid rows convert no fields and are skipped. Only the numbers that the store checks need are
// kept.
std::vector<LevelLine> levelLines(const std::string& out) {
  std::vector<LevelLine> found;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    LevelLine l;
    int width = 0, depth = 0, runs = 0, moves = 0;
    if (std::sscanf(line.c_str(), "level %d  %d x %d  path %d  runs %d  moves %d  points %d", &l.level, &width,
                    &depth, &l.path, &runs, &moves, &l.points) == 7)
      found.push_back(l);
  }
  return found;
}

// Edits the store the way another tool would, around the program.
void editStore(const std::string& dataDir, const std::string& sql) {
  {
    // Opening the store once creates the directory and the table that the INSERT relies on. It is
    // closed again before the plain SQLite connection opens.
    StoreSettings s;
    s.directory = dataDir;
    ASSERT_TRUE(SqlitePreferenceStore::open(s).ok());
  }
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, and the calling test carries on.
  ASSERT_EQ(sqlite3_open((dataDir + "/preferences.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(PathAutoplay, AStoreEditedByHandPlaysOnFromTheNumbersItHolds) {
  test::TempDirectory dir;
  // The points are held once as SQL text and once as a real number. Both should count as 1234, the
  // fraction of 1234.5 being dropped.
  for (const char* points : {"'1234'", "1234.5"}) {
    SCOPED_TRACE(points);
    const std::string data = dir.path() + "/" + (points[0] == '\'' ? "text" : "real");
    editStore(data, std::string("INSERT INTO preferences VALUES ('LVL', '12'), ('POINTS', ") + points + ")");
    const AutoplayOutput run = autoplay(data, 2, 7);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<LevelLine> lines = levelLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].level, 12) << "the level kept as text";
    EXPECT_EQ(lines[1].level, 13);
    EXPECT_EQ(lines[0].points, levelPoints(lines[0].path, 12));
    // Both levels add to the points already held, and the stored level ends at 13 because levels
    // 12 and 13 were played.
    EXPECT_EQ(storedInt(data, keys::kPoints), 1234 + lines[0].points + lines[1].points);
    EXPECT_EQ(storedInt(data, keys::kLevel), 13);
  }
}

TEST(PathAutoplay, AValueItCannotReadIsKeptAsideBeforeItIsOverwritten) {
  test::TempDirectory dir;
  const std::string data = dir.path() + "/data";
  // Only the level is unreadable here. The 300 points beside it must survive and be added to.
  editStore(data, "INSERT INTO preferences VALUES ('LVL', 'twelve'), ('POINTS', 300)");
  const AutoplayOutput run = autoplay(data, 2, 7);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<LevelLine> lines = levelLines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0].level, 1) << "no number: played as the first level";
  EXPECT_EQ(storedInt(data, keys::kLevel), 2);
  EXPECT_EQ(storedInt(data, keys::kPoints), 300 + lines[0].points + lines[1].points);
  std::vector<std::string> kept;
  // The match is on the start of the name only, whatever follows it. Exactly one copy is expected,
  // although the run finished two levels.
  for (const auto& e : std::filesystem::directory_iterator(data))
    if (e.path().filename().string().rfind("preferences.db.unreadable-", 0) == 0) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u) << "the store as it was is kept beside it";
  sqlite3* db = nullptr;
  // Read-only mode neither changes the copy nor creates a missing file, so the row read below
  // comes from the copy as it was kept.
  ASSERT_EQ(sqlite3_open_v2(kept[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'LVL'", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before the statement is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "twelve");
  sqlite3_finalize(q);
  sqlite3_close(db);
}

}  // namespace
}  // namespace tg
