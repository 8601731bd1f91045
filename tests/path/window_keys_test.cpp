// The real windowed program under Xvfb, played with real X key events (xdotool): a seeded
// level solved with the arrow keys, then the completion panel's "Next level" clicked; the
// store then holds the next level and the level's points.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "scenes/all_scenes.h"
#include "tests/app/run_program.h"
#include "platform/core/scene.h"
#include "path/path_grid.h"
#include "path/path_rules.h"
#include "path/path_solver.h"
#include "services/preference_keys.h"
#include "platform/store/sqlite_preference_store.h"
#include "tests/support/test_platform.h"
#include "platform/ui/rect_transform.h"

namespace tg {
namespace {

struct FirstLevel {
  std::vector<std::string> grid;
  int points = 0;
};

// Level 1 of a seed, as the headless autoplayer shows it (the same program and draws).
FirstLevel firstLevelOf(int seed, const std::string& dataDir) {
  const std::string cmd = std::string("'") + TG_BINARY + "' --headless --game path --autoplay --levels 1 --seed " +
                          std::to_string(seed) + " --data-dir '" + dataDir + "' 2>/dev/null </dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  FirstLevel level;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("level ", 0) == 0) {
      level.points = std::stoi(line.substr(line.rfind("points ") + 7));
    } else {
      level.grid.push_back(line);
    }
  }
  return level;
}

// The centre of the "Next level" button in a window of that size, from the top left.
std::pair<int, int> nextLevelButton(int width, int height) {
  ScopedTestPlatform platform;
  SceneRegistry registry;
  registerAllScenes(registry);
  auto scene = registry.load("path", SceneSettings{"path", width, height});
  const ScreenRect r = scene->findByName("Next level")->get<RectTransform>()->screenRect(scene->screenSize());
  return {int((r.min.x + r.max.x) / 2), height - int((r.min.y + r.max.y) / 2)};
}

const char* keyFor(Direction d) {
  switch (d) {
    case Direction::Left: return "Up";  // the screen's top is world -x
    case Direction::Right: return "Down";
    case Direction::Up: return "Left";
    case Direction::Down: return "Right";
  }
  return "";
}

TEST(PathWindowKeys, ASeededLevelSolvedWithTheArrowKeysIsStored) {
  if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  test::TempDirectory dir;
  // The seed among a few whose first level needs the fewest keys, to keep the run short.
  int seed = 1;
  FirstLevel level;
  std::vector<Direction> moves;
  for (int s = 1; s <= 8; ++s) {
    FirstLevel l = firstLevelOf(s, dir.path() + "/probe" + std::to_string(s));
    const auto m = solveLevel(PathGrid::fromRows(l.grid));
    ASSERT_TRUE(m) << "seed " << s;
    if (moves.empty() || m->size() < moves.size()) {
      seed = s;
      level = l;
      moves = *m;
    }
  }
  ASSERT_GT(level.points, 0);
  const auto [bx, by] = nextLevelButton(540, 960);
  std::string script =
      "(sleep 90; kill -TERM $program) & dog=$!; "  // a watchdog, should the script fail half way
      "w=$(timeout 30 xdotool search --sync --onlyvisible --name 'Teeter' | head -n 1) && "
      "xdotool windowfocus --sync \"$w\"; sleep 1; ";
  // Each key is held long enough to be seen in a slow frame (a second request in the same
  // direction finds the wall), then the slide is given its time, doubled for a loaded machine.
  const PathGrid grid = PathGrid::fromRows(level.grid);
  POS at{1, 1};
  for (Direction d : moves) {
    const SlideResult slide = slideFrom(grid, at, d);
    at = slide.stop;
    const double wait = 0.4 + 2.5 * double(slide.passed.size()) / 14.0;
    script += std::string("xdotool keydown ") + keyFor(d) + "; sleep 0.3; xdotool keyup " + keyFor(d) + "; sleep " +
              std::to_string(wait) + "; ";
  }
  script += "sleep 1; xdotool mousemove --window \"$w\" " + std::to_string(bx) + " " + std::to_string(by) +
            " click 1; sleep 1.5; kill -TERM $program; kill $dog";
  const auto r = test::runTeeterglideUnderXvfbBeside(
      {"--game", "path", "--seed", std::to_string(seed), "--data-dir", dir.path() + "/play", "--set",
       "sandboxFillPercent=0"},
      script);
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  StoreSettings s;
  s.directory = dir.path() + "/play";
  StoreOpenResult opened = SqlitePreferenceStore::open(s);
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.store->getInt(keys::kPoints), level.points) << "seed " << seed << ", " << moves.size() << " keys";
  EXPECT_EQ(opened.store->getInt(keys::kLevel), 2) << "the next level was clicked";
}

}  // namespace
}  // namespace tg
