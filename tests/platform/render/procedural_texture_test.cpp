// Pictures made in code for block and ball surfaces: repeatable from their seed, in the
// colours asked for, with the pattern's share of foreground, seamless around a sphere, and
// laid on a box so wood grain follows a block's length.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/render/mesh_geometry.h"
#include "platform/render/procedural_texture.h"

namespace tg {
namespace {

struct Rgb {
  float r, g, b;
};
Rgb pixel(const ImageData& p, int x, int y) {
  const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
  return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}
float luminance(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
float distance(Rgb a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
float difference(Rgb a, Rgb b) { return distance(a, Color{b.r, b.g, b.b, 1}); }

// Mean of how much the brightness changes from one pixel to the next along rows and along columns.
struct Grain {
  float alongRows = 0, acrossRows = 0;
};
Grain grainOf(const ImageData& p, int firstColumn = 0, int endColumn = -1) {
  Grain g;
  if (endColumn < 0) endColumn = p.width;
  for (int y = 0; y + 1 < p.height; ++y)
    for (int x = firstColumn; x + 1 < endColumn; ++x) {
      const float l = luminance(pixel(p, x, y));
      g.alongRows += std::abs(luminance(pixel(p, x + 1, y)) - l);
      g.acrossRows += std::abs(luminance(pixel(p, x, y + 1)) - l);
    }
  return g;
}

TEST(WoodGrain, SameSeedSamePixelsAnotherSeedAnotherPlank) {
  WoodGrainSettings s;
  s.seed = 5;
  const Picture a = makeWoodGrain(s), b = makeWoodGrain(s);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->rgba, b->rgba);
  s.seed = 6;
  EXPECT_NE(makeWoodGrain(s)->rgba, a->rgba);
}

TEST(WoodGrain, KeepsTheToneAndItsLinesRunAlongThePicture) {
  WoodGrainSettings s;
  s.tone = Color{0.55f, 0.35f, 0.2f, 1};
  s.seed = 9;
  const Picture p = makeWoodGrain(s);
  ASSERT_EQ(p->width, 256);
  ASSERT_EQ(p->height, 128);
  double r = 0, g = 0, b = 0;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const Rgb c = pixel(*p, x, y);
      r += c.r, g += c.g, b += c.b;
    }
  const double n = double(p->width) * p->height;
  EXPECT_NEAR(r / n, s.tone.r, 0.08);
  EXPECT_NEAR(g / n, s.tone.g, 0.06);
  EXPECT_NEAR(b / n, s.tone.b, 0.05);
  const Grain grain = grainOf(*p);
  EXPECT_GT(grain.acrossRows, 2 * grain.alongRows) << "grain lines run along u, so brightness changes mostly across them";
}

TEST(ProceduralTexture, NonsenseSizesFallBackInsteadOfFailing) {
  WoodGrainSettings w;
  w.widthPixels = 0;
  w.heightPixels = -4;
  const Picture p = makeWoodGrain(w);
  EXPECT_EQ(p->width, 256);
  EXPECT_EQ(p->height, 128);
  PaintedPatternSettings s;
  s.widthPixels = -1;
  s.repeats = 0;
  s.foregroundPercent = 400;
  const Picture q = makePaintedPattern(s);
  EXPECT_EQ(q->width, 128);
  EXPECT_EQ(q->rgba.size(), size_t(q->width) * q->height * 4);
}

struct PatternCase {
  std::string name;
  PaintPattern pattern;
  float foregroundPercent;
  float expectedShare;  // of the picture painted in the foreground colour
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PaintedPatterns : public ::testing::TestWithParam<PatternCase> {
 protected:
  PaintedPatternSettings settings() const {
    PaintedPatternSettings s;
    s.pattern = GetParam().pattern;
    s.background = Color{0.95f, 0.92f, 0.85f, 1};
    s.foreground = Color{0.1f, 0.3f, 0.8f, 1};
    s.repeats = 5;  // 25.6 pixels a period: edges fall inside pixels
    s.foregroundPercent = GetParam().foregroundPercent;
    return s;
  }
};

TEST_P(PaintedPatterns, TwoColoursInTheAskedShareWithSmoothEdgesOnly) {
  const PaintedPatternSettings s = settings();
  const Picture p = makePaintedPattern(s);
  int fore = 0, back = 0, between = 0;
  double painted = 0;  // foreground coverage summed over pixels
  const float lb = luminance({s.background.r, s.background.g, s.background.b});
  const float lf = luminance({s.foreground.r, s.foreground.g, s.foreground.b});
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const Rgb c = pixel(*p, x, y);
      painted += (luminance(c) - lb) / (lf - lb);
      if (distance(c, s.foreground) < 0.05f) ++fore;
      else if (distance(c, s.background) < 0.05f) ++back;
      else ++between;
    }
  const float total = float(p->width * p->height);
  EXPECT_NEAR(painted / total, GetParam().expectedShare, 0.03);
  EXPECT_GT(fore, 0);
  EXPECT_GT(back, 0);
  EXPECT_GT(between, 0) << "edges are smoothed over a pixel";
  EXPECT_LT(float(between) / total, 0.2f) << "only edges are in between";
}

TEST_P(PaintedPatterns, WholeRepeatsTileSeamlesslyAroundASphere) {
  // Twice as wide with twice the repeats is the picture twice side by side exactly when the
  // right edge runs on into the left one.
  PaintedPatternSettings s = settings();
  const Picture once = makePaintedPattern(s);
  s.widthPixels *= 2;
  s.repeats *= 2;
  const Picture twice = makePaintedPattern(s);
  int differing = 0;
  for (int y = 0; y < once->height; ++y)
    for (int x = 0; x < once->width; ++x)
      if (difference(pixel(*twice, x + once->width, y), pixel(*once, x, y)) > 0.02f) ++differing;
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PaintedPatterns,
    ::testing::Values(PatternCase{"Stripes", PaintPattern::Stripes, 50, 0.5f},
                      PatternCase{"ThinStripes", PaintPattern::Stripes, 25, 0.25f},
                      PatternCase{"Checks", PaintPattern::Checks, 50, 0.5f},
                      PatternCase{"Dots", PaintPattern::Dots, 30, 0.3f * 0.95f * 0.95f},
                      PatternCase{"Waves", PaintPattern::Waves, 50, 0.5f}),
    [](const ::testing::TestParamInfo<PatternCase>& c) { return c.param.name; });

TEST(PaintedWood, ThePatternLiesOnTheWoodAndTheGrainShowsThrough) {
  WoodGrainSettings wood;
  wood.seed = 3;
  PaintedPatternSettings paint;
  paint.pattern = PaintPattern::Stripes;
  paint.background = Color{0.9f, 0.9f, 0.9f, 1};
  paint.foreground = Color{0.8f, 0.1f, 0.1f, 1};
  const Picture p = makePaintedWood(wood, paint);
  ASSERT_EQ(p->width, wood.widthPixels);
  // Inside the first red stripe and inside the first white gap (4 repeats across 256 pixels).
  const Rgb red = pixel(*p, 16, 64), white = pixel(*p, 48, 64);
  EXPECT_GT(red.r, 2 * red.g);
  EXPECT_GT(white.g, 0.6f);
  const Grain grain = grainOf(*p, 4, 28);  // inside the first stripe
  EXPECT_GT(grain.acrossRows, 2 * grain.alongRows) << "the wood's lines show through the paint";
}

TEST(BoxTextureCoordinates, RunAlongXOnTheLongFacesAndAlongZOnTheEnds) {
  const MeshGeometry g = buildMeshGeometry(Mesh::Box);
  ASSERT_EQ(g.vertices.size(), 24u);
  for (size_t face = 0; face < 6; ++face) {
    const MeshVertex* v = &g.vertices[face * 4];
    const bool endFace = std::abs(v[0].normal[0]) > 0.5f;
    const int along = endFace ? 2 : 0;
    // Across the face's four corners, u rises exactly with the chosen axis.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const float du = v[j].uv[0] - v[i].uv[0], dp = v[j].position[along] - v[i].position[along];
        EXPECT_FLOAT_EQ(du, dp) << "face " << face;
      }
  }
}

}  // namespace
}  // namespace tg
