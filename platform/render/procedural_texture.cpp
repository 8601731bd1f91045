#include "platform/render/procedural_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sys/random.h"

namespace tg {

namespace {

constexpr float kTau = 6.2831853f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float fract(float v) { return v - std::floor(v); }
float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice hashed with the seed: smooth, repeatable, no tables.
float lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffffu) / float(0xffffff);
}

float valueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

uint8_t byte(float v) { return uint8_t(std::lround(clamp01(v) * 255)); }

void put(ImageData& img, int x, int y, Color c) { img.setPixel(x, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a)); }

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mixed(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Knot {
  float x, y, radius;
};

// The brightness of the wood relative to its tone at every pixel (1 is the tone), rows from
// the top. x and y are in units of the picture's height, so the grain is not stretched.
std::vector<float> woodShades(const WoodGrainSettings& s, int w, int h) {
  Random random(uint64_t(s.seed) * 2654435761u + 17);
  const float aspect = float(w) / float(h);
  std::vector<Knot> knots;
  const float mean = std::clamp(s.knotsPerPicture, 0.0f, 4.0f);
  const int count = int(mean) + (random.range(0.0f, 1.0f) < mean - std::floor(mean) ? 1 : 0);
  for (int i = 0; i < count; ++i)
    knots.push_back({random.range(0.1f, std::max(0.1f, aspect - 0.1f)), random.range(0.15f, 0.85f),
                     random.range(0.035f, 0.07f)});
  const uint32_t seed = random.next();
  const float lines = std::max(1.0f, s.grainLines);
  const float contrast = std::clamp(s.contrastPercent, 0.0f, 100.0f) / 100;
  std::vector<float> out(size_t(w) * size_t(h));
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const float x = (float(px) + 0.5f) / float(h), y = (float(py) + 0.5f) / float(h);
      // The lines wander slowly along the length and swerve around knots.
      float warp = (0.67f * valueNoise(x * 1.3f, y * 1.7f, seed) + 0.33f * valueNoise(x * 2.6f, y * 3.4f, seed + 1) - 0.5f) * 0.32f;
      float knotDark = 0;
      for (const Knot& k : knots) {
        const float dx = (x - k.x) * 0.55f, dy = y - k.y;
        const float d2 = dx * dx + dy * dy, r2 = k.radius * k.radius;
        warp += (dy >= 0 ? 1.0f : -1.0f) * k.radius * 2.2f * r2 / (d2 + r2);
        knotDark = std::max(knotDark, clamp01(1.0f - std::sqrt(d2) / (k.radius * 0.9f)));
      }
      const float ring = fract((y + warp) * lines);
      // Light early wood darkening into a narrow late-wood line at the end of each ring.
      const float ring2 = ring * ring;
      const float line = ring2 * ring2 * ring + 0.35f * smooth(clamp01((ring - 0.55f) / 0.45f));
      // Fine fibres: noise stretched along the length.
      const float fibre = valueNoise(x * 6.0f, (y + warp) * 90.0f, seed + 7);
      const float patch = valueNoise(x * 0.8f, y * 0.8f, seed + 11) - 0.5f;
      float shade = 1.0f + 0.35f * contrast - contrast * (0.7f * std::min(line, 1.0f) + 0.45f * fibre);
      shade += patch * contrast * 0.5f - knotDark * contrast * 1.4f;
      out[size_t(py) * size_t(w) + size_t(px)] = std::max(0.2f, shade);
    }
  return out;
}

int side(int v, int fallback) { return v > 0 ? std::min(v, 4096) : fallback; }

// How much of the pixel at (u, v) (0..1 across the picture, v from the top) is foreground.
// `pixel` is one pixel's width in pattern cells, for smoothing edges over a pixel.
float foregroundCoverage(const PaintedPatternSettings& s, float u, float v, float aspect, float pixel) {
  const float repeats = std::max(0.5f, s.repeats);
  const float share = std::clamp(s.foregroundPercent, 1.0f, 99.0f) / 100;
  const float cx = u * repeats, cy = v * repeats / aspect;
  const auto edge = [&](float signedDistance) { return clamp01(0.5f + signedDistance / pixel); };
  // Signed distance to a band [0, share) of each period, positive inside.
  const auto band = [&](float t) {
    const float f = fract(t);
    return f < share ? std::min(f, share - f) : -std::min(f - share, 1 - f);
  };
  switch (s.pattern) {
    case PaintPattern::Stripes: return edge(band(cx));
    case PaintPattern::Checks: {
      // Two smoothed square waves multiplied: +1 * +1 and -1 * -1 are background.
      const auto wave = [&](float t) {
        const float f = fract(t);
        const float d = std::min({f, std::abs(f - 0.5f), 1 - f});
        return (f < 0.5f ? 1.0f : -1.0f) * clamp01(d * 2 / pixel);
      };
      return clamp01(0.5f - 0.5f * wave(cx) * wave(cy));
    }
    case PaintPattern::Dots: {
      // Rows shifted by half a cell, as dots are painted.
      const float row = std::floor(cy);
      const float sx = cx + (int(row) % 2 != 0 ? 0.5f : 0.0f);
      const float dx = fract(sx) - 0.5f, dy = fract(cy) - 0.5f;
      const float radius = std::sqrt(share / 3.14159265f) * 0.95f;
      return edge(radius - std::sqrt(dx * dx + dy * dy));
    }
    case PaintPattern::Waves: {
      const float offset = 0.16f * std::sin(kTau * cx);
      // The band's distance measured across the slope, so the edge is as sharp where it climbs.
      const float slope = 0.16f * kTau * std::cos(kTau * cx);
      return edge(band(cy + offset) / std::sqrt(1 + slope * slope));
    }
  }
  return 0;
}

}  // namespace

Picture makeWoodGrain(const WoodGrainSettings& s) {
  const int w = side(s.widthPixels, 256), h = side(s.heightPixels, 128);
  Picture img = ImageData::make(w, h);
  const std::vector<float> shades = woodShades(s, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(*img, x, y, scaled(s.tone, shades[size_t(y) * size_t(w) + size_t(x)]));
  return img;
}

Picture makePaintedPattern(const PaintedPatternSettings& s) {
  const int w = side(s.widthPixels, 128), h = side(s.heightPixels, 128);
  Picture img = ImageData::make(w, h);
  const float aspect = float(w) / float(h);
  const float pixel = std::max(0.5f, s.repeats) / float(w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float cover = foregroundCoverage(s, (float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), aspect, pixel);
      put(*img, x, y, mixed(s.background, s.foreground, cover));
    }
  return img;
}

Picture makePaintedWood(const WoodGrainSettings& wood, const PaintedPatternSettings& paint) {
  const int w = side(wood.widthPixels, 256), h = side(wood.heightPixels, 128);
  Picture img = ImageData::make(w, h);
  const std::vector<float> shades = woodShades(wood, w, h);
  const float aspect = float(w) / float(h);
  const float pixel = std::max(0.5f, paint.repeats) / float(w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float cover = foregroundCoverage(paint, (float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), aspect, pixel);
      // Paint evens the grain out but does not hide it.
      const float grain = 1.0f + (shades[size_t(y) * size_t(w) + size_t(x)] - 1.0f) * 0.55f;
      put(*img, x, y, scaled(mixed(paint.background, paint.foreground, cover), grain));
    }
  return img;
}

}  // namespace tg
