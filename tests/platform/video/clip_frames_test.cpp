// The carousel's clips look as they did when every texel was worked out on its own: each
// frame of each clip against the same frame drawn the plain way below, within one colour
// level a channel. The plain drawing is kept here rather than a table of checksums: it
// compares texel by texel with the tolerance, says where a frame differs, and follows the
// maths library of the machine it runs on as the clips themselves do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <string>

#include "platform/video/video_library.h"

namespace tg::testing {
namespace {

namespace plain {

// The drawings below use this size for both width and height, taken from the library so they
// follow it when it changes.
constexpr int kSize = VideoLibrary::kFramePixels;
constexpr int kFrames = 24;

struct Rgb {
  float r, g, b;
};

// Moves linearly from a at t = 0 to b at t = 1. Nothing is clamped here; level() does that when
// the colour is stored.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Clamps before scaling, since a value beyond 0 to 1 would wrap round in eight bits. Rounds to the
// nearest level: 0.5 becomes 127.5, which is stored as 128.
uint8_t level(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Drops points outside the picture, so the shapes drawn through it may hang over an edge without
// checks of their own.
void put(ImageData& p, int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.setPixel(x, y, level(c.r), level(c.g), level(c.b), 255);
}

void rect(ImageData& p, int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) put(p, x, y, c);
}

Picture gradient(Rgb top, Rgb bottom) {
  Picture p = ImageData::make(kSize, kSize);
  // Dividing by kSize - 1 makes the last row exactly the bottom colour.
  for (int y = 0; y < kSize; ++y) rect(*p, 0, y, kSize, 1, mix(top, bottom, float(y) / (kSize - 1)));
  return p;
}

// Floors repeat every 22 pixels but blocks are 20 high, which leaves a 2 pixel gap. The lowest
// floor covers rows 118 to 137, just above the ground at 140.
Picture blockTower(int frame) {
  Picture p = gradient({0.55f, 0.78f, 0.95f}, {0.95f, 0.92f, 0.85f});
  rect(*p, 0, 140, kSize, 20, {0.45f, 0.62f, 0.35f});
  // Half a sine wave: 0 at frame 0, 24 at frame 6, the full 34 at frame 12, then back. Only the
  // middle block of the second floor uses it. Blocks are drawn left to right, so the right-hand
  // one covers the slider where they overlap.
  const int slide = int(std::lround(34 * std::sin(float(frame) / kFrames * std::numbers::pi)));
  for (int floor = 0; floor < 4; ++floor)
    for (int i = 0; i < 3; ++i)
      rect(*p, 44 + i * 24 + (floor == 1 && i == 1 ? slide : 0), 140 - (floor + 1) * 22, 22, 20,
           floor % 2 ? Rgb{0.66f, 0.44f, 0.25f} : Rgb{0.86f, 0.62f, 0.38f});
  return p;
}

Picture ballPath(int frame) {
  Picture p = gradient({0.20f, 0.22f, 0.35f}, {0.35f, 0.25f, 0.45f});
  // Each side contributes five cells, so the corners are counted once: 4 * (6 - 1) = 20.
  constexpr int kCell = 22, kOrigin = 14, kCells = 6, kPerimeter = 4 * (kCells - 1);
  const float along = float(frame) / kFrames * float(kPerimeter);
  // Turns a distance along the ring into a column and row, going right, down, left and up from the
  // top left. Distance 7 is past the first side of 5, giving column 5, row 2; distance 12 gives
  // column 15 - 12 = 3, row 5.
  auto cellAt = [](float s, float& cx, float& cy) {
    const float side = float(kCells - 1);
    s = std::fmod(s, float(kPerimeter));
    if (s < side) {
      cx = s, cy = 0;
    } else if (s < 2 * side) {
      cx = side, cy = s - side;
    } else if (s < 3 * side) {
      cx = 3 * side - s, cy = side;
    } else {
      cx = 0, cy = 4 * side - s;
    }
  };
  for (int k = 0; k < kPerimeter; ++k) {
    float cx, cy;
    cellAt(float(k), cx, cy);
    // Tiles the ball has reached are pale. At frame 6 the distance is 5, so tiles 0 to 5 are pale
    // and the ball sits on the top right corner.
    const Rgb tile = float(k) <= along ? Rgb{0.9f, 0.9f, 0.95f} : Rgb{0.98f, 0.45f, 0.55f};
    rect(*p, kOrigin + int(cx) * kCell + 2, kOrigin + int(cy) * kCell + 2, kCell - 4, kCell - 4, tile);
  }
  float bx, by;
  cellAt(along, bx, by);
  const float cx = kOrigin + bx * kCell + kCell / 2.0f, cy = kOrigin + by * kCell + kCell / 2.0f, radius = 8;
  // The box is one pixel wider than the circle on each side, so truncating to int cuts nothing
  // off. The test measures from the pixel's centre, hence the 0.5.
  for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
    for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
      if (std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) <= radius) put(*p, x, y, {1.0f, 0.85f, 0.2f});
  return p;
}

Picture colourWaves(int frame) {
  Picture p = ImageData::make(kSize, kSize);
  // One full turn over the 24 frames, so the step from the last frame back to the first is as
  // large as the others.
  const double t = double(frame) / kFrames * 2 * std::numbers::pi;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double u = double(x) / kSize * 2 * std::numbers::pi, v = double(y) / kSize * 2 * std::numbers::pi;
      const float a = float(0.5 + 0.5 * std::sin(u + t));
      const float b = float(0.5 + 0.5 * std::sin(v - t + std::sin(u)));
      // Halving b keeps the third colour's share at 50 percent or less.
      put(*p, x, y, mix(mix({0.35f, 0.55f, 0.95f}, {0.95f, 0.55f, 0.75f}, a), {0.99f, 0.85f, 0.45f}, b * 0.5f));
    }
  return p;
}

}  // namespace plain

struct PlainClip {
  const char* name;
  Picture (*draw)(int frame);
};
// GoogleTest finds this by argument lookup and prints the clip's name instead of the struct's raw
// bytes.
void PrintTo(const PlainClip& c, std::ostream* os) { *os << c.name; }

class ClipFrames : public ::testing::TestWithParam<PlainClip> {};

TEST_P(ClipFrames, EveryFrameLooksAsDrawnTexelByTexel) {
  const VideoClipPtr clip = VideoLibrary::make(GetParam().name);
  ASSERT_NE(clip, nullptr);
  // The plain drawings derive their motion from kFrames, so another count would compare different
  // moments of the clip.
  ASSERT_EQ(clip->frameCount(), plain::kFrames);
  int differing = 0;
  for (int f = 0; f < clip->frameCount(); ++f) {
    const Picture made = clip->frame(f), expected = GetParam().draw(f);
    ASSERT_NE(made, nullptr) << "frame " << f;
    ASSERT_EQ(made->width, expected->width) << "frame " << f;
    ASSERT_EQ(made->height, expected->height) << "frame " << f;
    // The loop below indexes both buffers by the size of one, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(made->rgba.size(), expected->rgba.size()) << "frame " << f;
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < made->rgba.size(); i += 4) {
      int texel = 0;
      for (size_t c = 0; c < 4; ++c) texel = std::max(texel, std::abs(int(made->rgba[i + c]) - int(expected->rgba[i + c])));
      // Counts texels that are off by even one level. They are within the tolerance, so the number
      // is only recorded as a property.
      differing += texel > 0;
      // The strict comparison keeps the first of equally bad texels. The byte offset divided by 4
      // is the texel index, from which the message works out column and row.
      if (texel > worst) worst = texel, worstAt = i / 4;
    }
    EXPECT_LE(worst, 1) << "frame " << f << ", texel (" << worstAt % size_t(made->width) << ", "
                        << worstAt / size_t(made->width) << ")";
  }
  RecordProperty("differingTexels", differing);
}

INSTANTIATE_TEST_SUITE_P(Carousel, ClipFrames,
                         ::testing::Values(PlainClip{"blockTower", plain::blockTower},
                                           PlainClip{"ballPath", plain::ballPath},
                                           PlainClip{"colourWaves", plain::colourWaves}),
                         [](const auto& each) { return std::string(each.param.name); });

// Ties the library's list, order included, to the clips compared above: a clip added to the
// library fails here until this list is changed too.
TEST(ClipFrames, EveryClipIsChecked) {
  EXPECT_EQ(VideoLibrary::names(), (std::vector<std::string>{"blockTower", "ballPath", "colourWaves"}));
}

}  // namespace
}  // namespace tg::testing
