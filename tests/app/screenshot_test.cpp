// The real window under Xvfb (Mesa's software OpenGL): --screenshot writes a PNG of the
// requested frame, and the picture shows the scene's colours where they belong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/core/math.h"
#include "tests/app/run_program.h"
#include "platform/window/png_reader.h"

namespace tg {
namespace {

using test::TempDirectory;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

bool loadPng(const std::string& path, Picture& out, std::string& error) {
  const ::tg::Picture read = readPng(path, &error);
  if (!read) return false;
  out.width = read->width;
  out.height = read->height;
  out.rgba = std::move(read->rgba);
  return true;
}

// Centre of the pixels that pass `match`, as fractions of the picture (y from the top).
struct Blob {
  int count = 0;
  float x = 0, y = 0;
};
template <class F>
Blob findBlob(const Picture& p, F match) {
  Blob b;
  double sx = 0, sy = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (match(p.at(x, y))) {
        ++b.count;
        sx += x;
        sy += y;
      }
  if (b.count) {
    b.x = float(sx / b.count) / float(p.width);
    b.y = float(sy / b.count) / float(p.height);
  }
  return b;
}

class WindowScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed: no virtual display to open the window on";
  }
  Picture shoot(const char* game, int frame) {
    const std::string file = dir.path() + "/" + game + ".png";
    const auto r = test::runTeeterglideUnderXvfb({"--game", game, "--frames", std::to_string(frame), "--screenshot", file,
                                                  "--data-dir", dir.path() + "/data", "--seed", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
    Picture p;
    std::string error;
    EXPECT_TRUE(loadPng(file, p, error)) << file << ": " << error;
    return p;
  }
  TempDirectory dir;
};

TEST_F(WindowScreenshot, ConventionsCameraLookingDownShowsPlusZRightAndMinusXAtTheTop) {
  const Picture p = shoot("conventions", 3);
  ASSERT_EQ(p.width, 540) << "the portrait window's drawable size";
  ASSERT_EQ(p.height, 960);
  const Blob red = findBlob(p, [](const uint8_t* c) { return c[0] > 150 && c[1] < 70 && c[2] < 70; });
  const Blob blue = findBlob(p, [](const uint8_t* c) { return c[2] > 150 && c[0] < 70 && c[1] < 110; });
  const Blob yellow = findBlob(p, [](const uint8_t* c) { return c[0] > 180 && c[1] > 160 && c[2] < 80; });
  ASSERT_GT(red.count, 500);
  ASSERT_GT(blue.count, 500);
  ASSERT_GT(yellow.count, 200);
  EXPECT_NEAR(yellow.x, 0.5f, 0.05f) << "the origin marker is in the middle";
  EXPECT_NEAR(yellow.y, 0.5f, 0.05f);
  EXPECT_GT(red.x, 0.7f) << "+z is to the right";
  EXPECT_NEAR(red.y, 0.5f, 0.08f);
  EXPECT_LT(blue.y, 0.35f) << "-x is at the top";
  EXPECT_NEAR(blue.x, 0.5f, 0.08f);
}

TEST_F(WindowScreenshot, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const auto r = test::runTeeterglideUnderXvfb({"--game", "conventions", "--frames", "1", "--screenshot",
                                                dir.path() + "/no/such/dir/shot.png", "--data-dir", dir.path() + "/data"});
  EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("shot.png"), std::string::npos) << r.errorOutput;
}

TEST_F(WindowScreenshot, AScreenshotOnAFullDeviceFailsTheRun) {
  const auto r = test::runTeeterglideUnderXvfb(
      {"--game", "conventions", "--frames", "1", "--screenshot", "/dev/full", "--data-dir", dir.path() + "/data"});
  EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("No space left"), std::string::npos) << r.errorOutput;
}

TEST_F(WindowScreenshot, DemoShowsSkyGradientTowerGroundAndPanel) {
  const Picture p = shoot("demo", 20);
  ASSERT_EQ(p.width, 540);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 7)
    colours.insert(uint32_t(p.rgba[i]) << 16 | uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "not a blank picture";

  auto pixel = [&](float fx, float fy) { return p.at(int(fx * float(p.width - 1)), int(fy * float(p.height - 1))); };
  // The interface panel across the top is dark.
  const uint8_t* panel = pixel(0.03f, 0.16f);
  EXPECT_LT(panel[0] + panel[1] + panel[2], 200) << "panel";
  // Sky above the horizon (a third of the way down; the ground reaches it): blue, warmer
  // further down (the gradient).
  const uint8_t* skyHigh = pixel(0.05f, 0.21f);
  const uint8_t* skyLow = pixel(0.05f, 0.28f);
  EXPECT_GT(skyHigh[2], skyHigh[0] + 60) << "blue sky";
  EXPECT_GT(skyLow[0], skyHigh[0] + 30) << "the gradient warms towards the horizon";
  // Ground at the bottom is green.
  const uint8_t* ground = pixel(0.5f, 0.92f);
  EXPECT_GT(ground[1], ground[0]);
  EXPECT_GT(ground[1], ground[2]);
  // The tower in the middle: wood, red above green above blue.
  const Blob wood = findBlob(p, [](const uint8_t* c) { return c[0] > 140 && c[1] > 90 && c[1] < c[0] && c[2] < c[1] - 20; });
  EXPECT_GT(wood.count, 20000);
  EXPECT_NEAR(wood.x, 0.45f, 0.12f);
  EXPECT_NEAR(wood.y, 0.5f, 0.15f);
  // Shadow: the ground right of the tower's foot is darker than open ground (most of five
  // spots, in case the moving ball or a burst passes over one).
  int shaded = 0;
  for (Vec2 at : {Vec2{0.64f, 0.62f}, Vec2{0.70f, 0.615f}, Vec2{0.80f, 0.585f}, Vec2{0.90f, 0.57f}, Vec2{0.95f, 0.565f}})
    shaded += pixel(at.x, at.y)[1] + 25 < ground[1];
  EXPECT_GE(shaded, 3) << "the tower casts its shadow";
}

}  // namespace
}  // namespace tg
