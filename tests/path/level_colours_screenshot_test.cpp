// The real window under Xvfb in every level colour, one slide into level 1, measured as a
// greyscale picture shows it: colour is never the only cue. Painted tiles stand 3 : 1 in
// luminance above the bare floor the ball has crossed, walls above the painted tiles; and the
// ball, dressed in the skin nearest the level's colour, has a light ring that stands out from
// the floor it rests on, from the tiles and from the ball.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "path/path_levels.h"
#include "platform/window/png_reader.h"
#include "tests/app/run_program.h"
#include "tests/path/window_play.h"

namespace tg {
namespace {

struct ColourCase {
  const char* name;
  int index;  // in the scene's list of level colours
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
const ColourCase kColourCases[] = {{"Coral", 0}, {"Sky", 1},    {"Amber", 2}, {"Leaf", 3},
                                   {"Violet", 4}, {"Orange", 5}, {"Mint", 6},  {"Pink", 7}};

constexpr int kWidth = 540, kHeight = 960;  // the default window
constexpr float kFieldOfViewDegrees = 60;   // the path camera's, vertical
constexpr float kWallTop = 0.5f, kTileTop = -0.45f, kBallPlane = 0;

// Where the grid's planes lie on the screen. The camera looks straight down on the grid's
// centre, so each plane is the grid scaled about the screen's centre: the wall tops span the
// picture's bright frame exactly, and a lower plane is smaller by the ratio of the distances.
struct GridOnScreen {
  int sizeX = 0, sizeZ = 0;
  float wallPitch = 0;  // pixels per world unit on the wall tops
  float cameraAboveWalls = 0;
  float pitchAt(float planeY) const { return wallPitch * cameraAboveWalls / (cameraAboveWalls + kWallTop - planeY); }
  // The screen point (from the top left) of the centre of cell (x, z) on the plane at height y.
  std::pair<float, float> at(float x, float z, float planeY) const {
    const float p = pitchAt(planeY);
    return {kWidth / 2.0f + (z - (float(sizeZ) - 1) / 2) * p, kHeight / 2.0f + (x - (float(sizeX) - 1) / 2) * p};
  }
};

class Shot {
 public:
  explicit Shot(Picture p) : p_(std::move(p)) {}
  const uint8_t* rgba(int x, int y) const { return &p_->rgba[(size_t(y) * size_t(p_->width) + size_t(x)) * 4]; }
  float luminance(float x, float y) const {
    const int ix = std::clamp(int(std::lround(x)), 0, p_->width - 1);
    const int iy = std::clamp(int(std::lround(y)), 0, p_->height - 1);
    return test::greyLuminance(rgba(ix, iy));
  }
  // The walls' warm off-white tops.
  bool wallTop(int x, int y) const {
    const uint8_t* c = rgba(x, y);
    return c[0] > 215 && c[1] > 195 && c[2] > 165 && c[0] - c[2] > 15;
  }
  int width() const { return p_->width; }
  int height() const { return p_->height; }

 private:
  Picture p_;
};

float median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The luminance of a cell: the median over its middle, on the plane at height y.
float cellLuminance(const Shot& s, const GridOnScreen& g, const POS& c, float planeY) {
  const auto [cx, cy] = g.at(float(c.x), float(c.z), planeY);
  const float half = g.pitchAt(planeY) * 0.22f;
  std::vector<float> v;
  for (float dy = -half; dy <= half; dy += 1)
    for (float dx = -half; dx <= half; dx += 1) v.push_back(s.luminance(cx + dx, cy + dy));
  return median(v);
}

// Luminances around the centre of cell `c` on the ball's plane, between two radii (world
// units), of the pixels that pass `keep`.
template <class Keep>
std::vector<float> around(const Shot& s, const GridOnScreen& g, const POS& c, float from, float to, Keep keep) {
  const auto [cx, cy] = g.at(float(c.x), float(c.z), kBallPlane);
  const float pitch = g.pitchAt(kBallPlane);
  std::vector<float> v;
  for (float r = from; r <= to; r += 0.5f / pitch)
    for (int a = 0; a < 120; ++a) {
      const float t = float(a) * 6.2831853f / 120;
      const int x = int(std::lround(cx + std::cos(t) * r * pitch)), y = int(std::lround(cy + std::sin(t) * r * pitch));
      if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) continue;
      if (keep(s.rgba(x, y))) v.push_back(test::greyLuminance(s.rgba(x, y)));
    }
  return v;
}

// The ring's pixels: light and without hue (the tiles, the skins and the warm walls all have one).
bool ringLike(const uint8_t* c) {
  return test::greyLuminance(c) > 0.25f && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 20;
}

class LevelColourOnScreen : public ::testing::TestWithParam<ColourCase> {
 protected:
  void SetUp() override {
    if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  }
  // A failing case keeps its picture for a look.
  void TearDown() override {
    if (!HasFailure() || shot.empty()) return;
    const std::string file = "tg-level-colour-" + std::string(GetParam().name) + "-" + std::to_string(getpid()) + ".png";
    const std::string kept = (std::filesystem::temp_directory_path() / file).string();
    std::error_code ec;
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing, ec);
    std::printf("picture kept as %s\n", kept.c_str());
  }
  test::TempDirectory dir;
  std::string shot;
};

TEST_P(LevelColourOnScreen, PaintedBareAndWallsDifferInBrightnessAndTheBallStandsOut) {
  // The first seed whose level 1 has this colour, as the scene makes it.
  uint64_t seed = 0;
  test::SeededLevel level;
  for (uint64_t s = 1; s <= 400 && !seed; ++s) {
    level = test::seededLevel(s, 1);
    ASSERT_GT(level.colours.size(), size_t(GetParam().index));
    if (level.colour == level.colours[size_t(GetParam().index)]) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no seed up to 400 gives this colour";
  // The plain skin nearest the level's colour: the hardest ball to pick out.
  int skin = 0;
  float nearest = 1e9f;
  for (int k = 0; k <= 5; ++k) {
    const Color c = PathLevels::GetSkinColor(k);
    const float d = std::pow(c.r - level.colour.r, 2.0f) + std::pow(c.g - level.colour.g, 2.0f) +
                    std::pow(c.b - level.colour.b, 2.0f);
    if (d < nearest) nearest = d, skin = k;
  }
  const auto moves = solveLevel(level.grid);
  ASSERT_TRUE(moves && !moves->empty());
  const std::vector<Direction> first{moves->front()};
  const SlideResult slide = slideFrom(level.grid, POS{1, 1}, first[0]);

  const std::string data = dir.path() + "/data";
  ASSERT_TRUE(test::prepareDataFolder(data, {{keys::kSelectedSkin, skin}}));
  double seconds = 1;
  const std::string script = test::focusWindow() + test::slideKeys(level.grid, first, seconds) + "wait $program";
  shot = dir.path() + "/level.png";
  const auto r = test::runTeeterglideUnderXvfbBeside(
      {"--game", "path", "--seed", std::to_string(seed), "--data-dir", data, "--set", "sandboxFillPercent=0",
       "--frames", std::to_string(int(60 * (seconds + 2))), "--screenshot", shot},
      script);
  ASSERT_EQ(r.exitCode, 0) << r.errorOutput;
  std::string error;
  Picture read = readPng(shot, &error);
  ASSERT_TRUE(read) << error;
  const Shot s(std::move(read));
  ASSERT_EQ(s.width(), kWidth);

  // The wall tops' frame: rows and columns where most pixels are wall.
  int x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
  for (int y = 0; y < kHeight; ++y) {
    int count = 0, left = -1, right = -1;
    for (int x = 0; x < kWidth; ++x)
      if (s.wallTop(x, y)) {
        ++count;
        if (left < 0) left = x;
        right = x;
      }
    if (count < kWidth / 4) continue;
    x0 = std::min(x0, left), x1 = std::max(x1, right), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  ASSERT_LT(x0, x1) << "no walls found";
  GridOnScreen g;
  g.sizeX = level.grid.sizeX();
  g.sizeZ = level.grid.sizeZ();
  g.wallPitch = float(x1 - x0 + 1) / float(g.sizeZ);
  EXPECT_NEAR(float(y1 - y0 + 1) / float(g.sizeX), g.wallPitch, 1.5f) << "square cells";
  EXPECT_NEAR((x0 + x1) / 2.0f, kWidth / 2.0f, 3) << "the grid is centred";
  EXPECT_NEAR((y0 + y1) / 2.0f, kHeight / 2.0f, 3);
  const float focal = kHeight / 2.0f / std::tan(kFieldOfViewDegrees / 2 * 3.14159265f / 180);
  g.cameraAboveWalls = focal / g.wallPitch;

  // The cells by what the slide did to them.
  std::vector<char> crossed(level.grid.size(), 0);
  auto indexOf = [&](const POS& p) { return size_t(level.grid.find(p.x, p.z) - level.grid.cells().data()); };
  crossed[indexOf(POS{1, 1})] = 1;
  for (const POS& p : slide.passed) crossed[indexOf(p)] = 1;
  std::vector<float> painted, bare, walls;
  for (const POS& c : level.grid) {
    if (!c.done) {
      walls.push_back(cellLuminance(s, g, c, kWallTop));
    } else if (!crossed[indexOf(c)]) {
      painted.push_back(cellLuminance(s, g, c, kTileTop));
    } else if (!(c.x == slide.stop.x && c.z == slide.stop.z)) {
      bare.push_back(cellLuminance(s, g, c, kTileTop));
    }
  }
  ASSERT_FALSE(painted.empty());
  ASSERT_FALSE(bare.empty());
  const float lPainted = median(painted), lBare = median(bare), lWalls = median(walls);
  // Around the resting ball, from inside its edge to past the ring (a little either way, as
  // the camera height differs from run to run by a frame's climb).
  const std::vector<float> all = around(s, g, slide.stop, 0.40f, 0.56f, [](const uint8_t*) { return true; });
  const std::vector<float> ring = around(s, g, slide.stop, 0.40f, 0.56f, ringLike);
  const float lRing = median(ring);
  const float lBall = median(around(s, g, slide.stop, 0, 0.2f, [](const uint8_t*) { return true; }));
  RecordProperty("painted", std::to_string(lPainted));
  RecordProperty("bare", std::to_string(lBare));
  RecordProperty("walls", std::to_string(lWalls));
  std::printf("%s (seed %lu, skin %d): painted %.3f, bare %.3f, walls %.3f, ring %.3f (%zu of %zu), ball %.3f\n",
              GetParam().name, static_cast<unsigned long>(seed), skin, lPainted, lBare, lWalls, lRing, ring.size(),
              all.size(), lBall);

  EXPECT_GE(test::contrastRatio(lPainted, lBare), 3.0f) << "painted tiles against the bare floor";
  EXPECT_GE(test::contrastRatio(lWalls, lPainted), 1.6f) << "walls against painted tiles";
  ASSERT_GT(ring.size(), all.size() / 4) << "a light ring around the ball";
  EXPECT_GE(test::contrastRatio(lRing, lBare), 3.0f) << "the ring on the floor the ball rests on";
  EXPECT_GE(test::contrastRatio(lRing, lPainted), 1.5f) << "the ring against the level's tiles";
  EXPECT_GE(test::contrastRatio(lRing, lBall), 1.2f) << "the ring against the ball in the level's colour";
}

INSTANTIATE_TEST_SUITE_P(Colours, LevelColourOnScreen, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg
