// What the window shows, measured on screenshots of the paused demo under Xvfb (Mesa's
// software OpenGL): block edges are anti-aliased (intermediate shades where a block meets
// what is behind it, which turning multisampling off takes away), and a button held down
// with the real mouse (X input) is drawn differently from one at rest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/run_program.h"
#include "platform/window/png_reader.h"

namespace tg {
namespace {

using test::TempDirectory;

struct Shot {
  int width = 0, height = 0;
  std::vector<float> rgb;  // 0..1, rows from the top
  const float* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

bool load(const std::string& path, Shot& out, std::string& error) {
  const Picture read = readPng(path, &error);
  if (!read) return false;
  out.width = read->width;
  out.height = read->height;
  out.rgb.resize(size_t(read->width) * size_t(read->height) * 3);
  for (size_t i = 0; i < out.rgb.size() / 3; ++i)
    for (size_t c = 0; c < 3; ++c) out.rgb[i * 3 + c] = read->rgba[i * 4 + c] / 255.0f;
  return true;
}

float difference(const float* a, const float* b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// Where `p` lies between `from` and `to` (0 at from, 1 at to), along the line joining them.
float between(const float* p, const float* from, const float* to) {
  float num = 0, den = 0;
  for (int c = 0; c < 3; ++c) {
    num += (p[c] - from[c]) * (to[c] - from[c]);
    den += (to[c] - from[c]) * (to[c] - from[c]);
  }
  return den > 0 ? num / den : 0;
}

// The share of rows in which the tower's left edge (the first strong change from what is
// behind it, scanning right) has a pixel in an intermediate shade next to it.
float shareOfEdgeRowsWithIntermediateShades(const Shot& s) {
  int rows = 0, blended = 0;
  for (int y = s.height / 4; y < s.height * 65 / 100; ++y)
    for (int x = s.width / 5; x < s.width * 6 / 10; ++x) {
      const float* behind = s.at(x - 4, y);
      if (difference(s.at(x, y), behind) < 0.4f) continue;
      const float* inside = s.at(x + 3, y);
      ++rows;
      for (int k : {x - 1, x}) {
        const float t = between(s.at(k, y), behind, inside);
        if (t > 0.15f && t < 0.85f) {
          ++blended;
          break;
        }
      }
      break;
    }
  return rows ? float(blended) / float(rows) : 0;
}

// Mean brightness of a rectangle (window pixels from the top left).
float meanBrightness(const Shot& s, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += s.at(x, y)[0] + s.at(x, y)[1] + s.at(x, y)[2];
  return float(sum / (3.0 * (x1 - x0) * (y1 - y0)));
}

class LookOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed: no virtual display to open the window on";
  }
  // A failing run keeps its pictures for a look.
  void TearDown() override {
    if (!HasFailure()) return;
    const std::string kept = std::filesystem::temp_directory_path() / ("tg-look-failure-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::copy(dir.path(), kept, std::filesystem::copy_options::recursive, ec);
    std::printf("pictures kept in %s\n", kept.c_str());
  }
  // The paused demo in the default 540 x 960 window: nothing moves, so two runs differ only
  // by what the test changes. Bevels are off so a block's outline is the silhouette alone.
  Shot shoot(const std::string& name, std::vector<std::string> extra, const std::string& alongside = "", int frames = 30) {
    const std::string file = dir.path() + "/" + name + ".png";
    std::vector<std::string> args{"--game",      "demo-still", "--frames",        std::to_string(frames), "--screenshot",
                                  file,          "--data-dir", dir.path() + "/data", "--seed",            "3",
                                  "--set",       "edgeBevels=false"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = test::runTeeterglideUnderXvfbBeside(args, alongside);
    EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
    Shot s;
    std::string error;
    EXPECT_TRUE(load(file, s, error)) << file << ": " << error;
    return s;
  }
  TempDirectory dir;
};

TEST_F(LookOnScreen, BlockEdgesAreAntiAliasedAndAHeldButtonChanges) {
  const Shot smooth = shoot("multisampled", {});
  ASSERT_EQ(smooth.width, 540);
  ASSERT_EQ(smooth.height, 960);
  // The same picture without multisampling, with the mouse holding the "Push" button down
  // (its centre is at 100, 90 in the window: the panel's reference layout at half scale).
  const bool canPress = std::system("command -v xdotool >/dev/null 2>&1") == 0;
  const std::string press =
      "w=$(timeout 20 xdotool search --sync --onlyvisible --name 'Teeter' | head -n 1) && "
      "xdotool mousemove --window \"$w\" 100 90 && sleep 1 && xdotool mousedown 1";
  // The window shows before the first frame runs, and input that comes before it is dropped:
  // the press waits a second. 150 frames are about five seconds.
  const Shot hard = shoot("single-sampled", {"--set", "antiAliasingSamples=0"}, canPress ? press : "", 150);
  ASSERT_EQ(hard.width, 540);

  const float smoothShare = shareOfEdgeRowsWithIntermediateShades(smooth);
  const float hardShare = shareOfEdgeRowsWithIntermediateShades(hard);
  std::printf("edge rows with intermediate shades: %.2f multisampled, %.2f single-sampled\n", smoothShare, hardShare);
  EXPECT_GT(smoothShare, 0.55f) << "multisampled block edges blend into what is behind them";
  EXPECT_LT(hardShare, 0.35f) << "the measure finds few blends without multisampling (texture detail only)";
  EXPECT_GT(smoothShare, hardShare + 0.25f);

  if (!canPress) GTEST_SKIP() << "xdotool is not installed: the press state was not checked";
  // Inside the button (150 x 55 pixels at rest), clear of its edges that move when it shrinks.
  const float resting = meanBrightness(smooth, 45, 72, 155, 108);
  const float held = meanBrightness(hard, 45, 72, 155, 108);
  EXPECT_LT(held, resting * 0.9f) << "a held button is drawn darker (" << held << " held, " << resting << " resting)";
  // Elsewhere in the panel nothing changed.
  EXPECT_NEAR(meanBrightness(hard, 300, 150, 500, 175), meanBrightness(smooth, 300, 150, 500, 175), 0.02f);
}

}  // namespace
}  // namespace tg
