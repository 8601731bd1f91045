// The real windowed program under Xvfb, played with real X key events (xdotool): a seeded
// level solved with the arrow keys, then the completion panel's "Next level" clicked; the
// store then holds the next level and the level's points. A seeded level of the largest grid
// steered into a dead end: the window shows the hint. And Esc out of the path game: the
// launcher shows without the path game's banner over its hint.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <optional>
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
#include "platform/window/png_reader.h"
#include "tests/path/window_play.h"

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
  double seconds = 0;
  std::string script = "(sleep 90; kill -TERM $program) & dog=$!; " +  // a watchdog, should the script fail half way
                       test::focusWindow() + test::slideKeys(PathGrid::fromRows(level.grid), moves, seconds);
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


// The fewest slides (at most `depth`) after which no tile left can be reached.
std::optional<std::vector<Direction>> movesIntoADeadEnd(const PathGrid& grid, int depth) {
  struct State {
    POS at;
    std::vector<char> passed;
    std::vector<Direction> moves;
  };
  auto index = [&](POS p) { return size_t(grid.find(p.x, p.z) - grid.cells().data()); };
  std::vector<State> layer(1, State{POS{1, 1}, std::vector<char>(grid.size(), 0), {}});
  layer[0].passed[index(POS{1, 1})] = 1;
  for (int k = 0; k < depth; ++k) {
    std::vector<State> next;
    for (const State& s : layer)
      for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        const SlideResult slide = slideFrom(grid, s.at, d);
        if (slide.passed.empty()) continue;
        State n{slide.stop, s.passed, s.moves};
        n.moves.push_back(d);
        for (const POS& p : slide.passed) n.passed[index(p)] = 1;
        std::vector<POS> tiles;
        for (size_t i = 0; i < grid.size(); ++i)
          if (grid.cells()[i].done && !n.passed[i]) tiles.push_back(grid.cells()[i]);
        if (tiles.empty()) continue;
        if (!everyTileReachable(grid, n.at, tiles)) return n.moves;
        next.push_back(std::move(n));
      }
    layer = std::move(next);
  }
  return std::nullopt;
}

TEST(PathWindowKeys, KeysIntoADeadEndOfTheLargestGridShowTheHint) {
  if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  // About one level in sixteen of the largest grid has a dead end a few slides away.
  constexpr int32_t kLevel = 61;
  int seed = 0;
  PathGrid grid;
  std::vector<Direction> moves;
  for (int s = 1; s <= 200 && moves.empty(); ++s) {
    const PathGrid g = test::seededLevel(uint64_t(s), kLevel).grid;
    if (auto m = movesIntoADeadEnd(g, 4)) {
      ASSERT_TRUE(solveLevel(g)) << "seed " << s << ": the level itself can be completed";
      seed = s;
      grid = g;
      moves = *m;
    }
  }
  ASSERT_FALSE(moves.empty()) << "no dead end within four slides on the first 200 seeds";

  test::TempDirectory dir;
  const std::string data = dir.path() + "/play";
  ASSERT_TRUE(test::prepareDataFolder(data, {{keys::kLevel, kLevel}}));
  // Where the hint shows in the default window.
  ScreenRect box;
  {
    ScopedTestPlatform platform;
    SceneRegistry registry;
    registerAllScenes(registry);
    auto scene = registry.load("path", SceneSettings{"path", 540, 960});
    box = scene->findByName("Dead end hint")->get<RectTransform>()->screenRect(scene->screenSize());
  }
  double seconds = 1;
  const std::string script = "(sleep 120; kill -TERM $program) & dog=$!; " + test::focusWindow() +
                             test::slideKeys(grid, moves, seconds) + "wait $program; kill $dog";
  // The picture is taken after the last key has had its time: the window runs at most 60
  // frames a second (25 while it is still). The margin covers keys that a loaded machine
  // delivers late.
  const int frames = int(60 * (seconds + 6));
  const std::string shot = dir.path() + "/dead-end.png";
  const auto r = test::runTeeterglideUnderXvfbBeside({"--game", "path", "--seed", std::to_string(seed), "--data-dir",
                                                      data, "--set", "sandboxFillPercent=0", "--frames",
                                                      std::to_string(frames), "--screenshot", shot},
                                                     script);
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  std::string error;
  const Picture picture = readPng(shot, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 540);
  // The hint's dark card with light text where the level's bright gradient is otherwise.
  int pixels = 0, dark = 0, light = 0;
  const Vec2 inset = (box.max - box.min) * 0.08f;
  for (int y = int(box.min.y + inset.y); y < int(box.max.y - inset.y); ++y)
    for (int x = int(box.min.x + inset.x); x < int(box.max.x - inset.x); ++x) {
      const int row = picture->height - 1 - y;
      const float l = test::greyLuminance(&picture->rgba[(size_t(row) * size_t(picture->width) + size_t(x)) * 4]);
      ++pixels;
      dark += l < 0.05f;
      light += l > 0.5f;
    }
  ASSERT_GT(pixels, 1000);
  EXPECT_GT(dark, pixels / 2) << "seed " << seed << ": the hint's card is up";
  EXPECT_GT(light, pixels / 50) << "seed " << seed << ": with its text";
}


// Pixels of the sandbox banner's yellow in the bottom `rows` rows.
int bannerYellowPixels(const Picture& p, int rows) {
  int count = 0;
  for (int y = p->height - rows; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const uint8_t* c = &p->rgba[(size_t(y) * size_t(p->width) + size_t(x)) * 4];
      count += c[0] > 200 && c[1] > 160 && c[1] < 230 && c[2] < 110;
    }
  return count;
}

TEST(PathWindowKeys, EscOutOfThePathGameLeavesTheLauncherWithoutItsBanner) {
  if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  test::TempDirectory dir;
  // The banner strip: 160 reference pixels along the bottom, 80 in the default window.
  constexpr int kStripRows = 80;
  const std::vector<std::string> common{"--data-dir", dir.path() + "/data", "--seed", "3", "--set",
                                        "sandboxLoadDelaySeconds=0.2"};
  auto args = [&](std::vector<std::string> more) {
    more.insert(more.end(), common.begin(), common.end());
    return more;
  };
  std::string error;
  // First the path game as it runs, with its banner up.
  const std::string inGame = dir.path() + "/path.png";
  auto r = test::runTeeterglideUnderXvfb(args({"--game", "path", "--frames", "120", "--screenshot", inGame}));
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  const Picture path = readPng(inGame, &error);
  ASSERT_TRUE(path) << error;
  ASSERT_GT(bannerYellowPixels(path, kStripRows), path->width * kStripRows * 8 / 10) << "the banner is up in the game";

  // Then Esc once the banner is up: the launcher.
  const std::string back = dir.path() + "/launcher.png";
  r = test::runTeeterglideUnderXvfbBeside(
      args({"--game", "path", "--frames", "400", "--screenshot", back}),
      test::focusWindow() + "sleep 1; xdotool key Escape; wait $program");
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  const Picture launcher = readPng(back, &error);
  ASSERT_TRUE(launcher) << error;
  EXPECT_LT(bannerYellowPixels(launcher, kStripRows), launcher->width * kStripRows / 100) << "no banner left";
  // The launcher's one-line hint, 110 reference pixels above the bottom edge, light on dark.
  int light = 0, pixels = 0;
  for (int y = launcher->height - 70; y < launcher->height - 40; ++y)
    for (int x = launcher->width / 5; x < launcher->width * 4 / 5; ++x, ++pixels)
      light += test::greyLuminance(&launcher->rgba[(size_t(y) * size_t(launcher->width) + size_t(x)) * 4]) > 0.4f;
  EXPECT_GT(light, pixels / 100) << "the launcher's hint reads";
}

}  // namespace
}  // namespace tg
