#include "platform/video/video_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/recipe_book.h"

namespace tg {

namespace {

constexpr int kSize = VideoLibrary::kFramePixels;
constexpr int kFrames = 24;
constexpr double kFps = 12;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The nearest of 256 levels, as std::lround gives it but without a call a channel: 255 v is a
// float below 256, so a half added in double is exact (or too small to matter) and truncating
// rounds halves up.
uint8_t level(float v) { return uint8_t(int(double(std::clamp(v, 0.0f, 1.0f) * 255) + 0.5)); }

using Texel = std::array<uint8_t, 4>;

Texel texel(Rgb c) { return {level(c.r), level(c.g), level(c.b), 255}; }

uint8_t* at(ImageData& p, int x, int y) { return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4]; }

// Rectangles are clipped to the picture once, then filled a row at a time with one texel.
void fillRect(ImageData& p, int x0, int y0, int w, int h, Texel c) {
  const int x1 = std::min(x0 + w, p.width), y1 = std::min(y0 + h, p.height);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  for (int y = y0; y < y1; ++y) {
    uint8_t* row = at(p, x0, y);
    for (int x = x0; x < x1; ++x, row += 4) std::memcpy(row, c.data(), 4);
  }
}

void fillDisc(ImageData& p, float cx, float cy, float radius, Texel c) {
  for (int y = std::max(int(cy - radius) - 1, 0); y <= std::min(int(cy + radius) + 1, p.height - 1); ++y)
    for (int x = std::max(int(cx - radius) - 1, 0); x <= std::min(int(cx + radius) + 1, p.width - 1); ++x)
      if (std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) <= radius) std::memcpy(at(p, x, y), c.data(), 4);
}

Picture verticalGradient(Rgb top, Rgb bottom) {
  Picture p = ImageData::make(kSize, kSize);
  for (int y = 0; y < kSize; ++y) fillRect(*p, 0, y, kSize, 1, texel(mix(top, bottom, float(y) / (kSize - 1))));
  return p;
}

// A frame starts as a copy of its clip's background, made once.
Picture copyOf(const Picture& background) { return std::make_shared<ImageData>(*background); }

// Four floors of three blocks; the middle block of the second floor slides out and back.
Picture blockTower(int frame) {
  static const Picture sky = verticalGradient({0.55f, 0.78f, 0.95f}, {0.95f, 0.92f, 0.85f});
  Picture p = copyOf(sky);
  const Texel wood = texel({0.86f, 0.62f, 0.38f}), dark = texel({0.66f, 0.44f, 0.25f});
  fillRect(*p, 0, 140, kSize, 20, texel({0.45f, 0.62f, 0.35f}));
  const float phase = float(frame) / kFrames;
  const int slide = int(std::lround(34 * std::sin(phase * std::numbers::pi)));
  for (int floor = 0; floor < 4; ++floor) {
    const int y = 140 - (floor + 1) * 22;
    for (int i = 0; i < 3; ++i) {
      const int x = 44 + i * 24 + (floor == 1 && i == 1 ? slide : 0);
      fillRect(*p, x, y, 22, 20, floor % 2 ? dark : wood);
    }
  }
  return p;
}

// A ball rolls round the edge of a 6 x 6 grid; tiles ahead of it are still coloured.
Picture ballPath(int frame) {
  static const Picture dusk = verticalGradient({0.20f, 0.22f, 0.35f}, {0.35f, 0.25f, 0.45f});
  Picture p = copyOf(dusk);
  constexpr int kCell = 22, kOrigin = 14, kCells = 6;
  const int perimeter = 4 * (kCells - 1);
  const float along = float(frame) / kFrames * float(perimeter);
  auto cellAt = [&](float s, float& cx, float& cy) {
    const float side = float(kCells - 1);
    s = std::fmod(s, float(perimeter));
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
  const Texel cleared = texel({0.9f, 0.9f, 0.95f}), ahead = texel({0.98f, 0.45f, 0.55f});
  for (int k = 0; k < perimeter; ++k) {
    float cx, cy;
    cellAt(float(k), cx, cy);
    const Texel tile = float(k) <= along ? cleared : ahead;
    fillRect(*p, kOrigin + int(cx) * kCell + 2, kOrigin + int(cy) * kCell + 2, kCell - 4, kCell - 4, tile);
  }
  float bx, by;
  cellAt(along, bx, by);
  fillDisc(*p, kOrigin + bx * kCell + kCell / 2.0f, kOrigin + by * kCell + kCell / 2.0f, 8, texel({1.0f, 0.85f, 0.2f}));
  return p;
}

// Two bands: one across, a = sin(u + t), and one that runs down and bends with the first,
// b = sin(v - t + sin u). The second is an angle sum of a row's part and a column's part, so
// a frame needs a few hundred sines rather than three a texel.
Picture colourWaves(int frame) {
  struct Bend {
    std::array<double, kSize> sin, cos;  // of sin u, for each column
  };
  static const Bend bend = [] {
    Bend b;
    for (int x = 0; x < kSize; ++x) {
      const double w = std::sin(double(x) / kSize * kTwoPi);
      b.sin[size_t(x)] = std::sin(w);
      b.cos[size_t(x)] = std::cos(w);
    }
    return b;
  }();
  constexpr Rgb kBlue{0.35f, 0.55f, 0.95f}, kPink{0.95f, 0.55f, 0.75f}, kGold{0.99f, 0.85f, 0.45f};
  const double t = double(frame) / kFrames * kTwoPi;
  std::array<Rgb, kSize> across;
  for (int x = 0; x < kSize; ++x)
    across[size_t(x)] = mix(kBlue, kPink, float(0.5 + 0.5 * std::sin(double(x) / kSize * kTwoPi + t)));
  Picture p = ImageData::make(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    const double down = double(y) / kSize * kTwoPi - t, sinDown = std::sin(down), cosDown = std::cos(down);
    uint8_t* row = at(*p, 0, y);
    for (size_t x = 0; x < size_t(kSize); ++x, row += 4) {
      const float b = float(0.5 + 0.5 * (sinDown * bend.cos[x] + cosDown * bend.sin[x]));
      std::memcpy(row, texel(mix(across[x], kGold, b * 0.5f)).data(), 4);
    }
  }
  return p;
}

const std::vector<std::pair<std::string, Picture (*)(int)>>& recipes() {
  static const std::vector<std::pair<std::string, Picture (*)(int)>> r = {
      {"blockTower", blockTower}, {"ballPath", ballPath}, {"colourWaves", colourWaves}};
  return r;
}

VideoClipPtr clip(const std::string& name, Picture (*draw)(int)) {
  return std::make_shared<const VideoClip>(name, kFrames, kFps, draw);
}

}  // namespace

using VideoBook = RecipeBook<VideoClipPtr, Picture (*)(int)>;

VideoClipPtr VideoLibrary::get(std::string_view name) {
  static VideoBook book;
  return book.get(recipes(), name, clip);
}

VideoClipPtr VideoLibrary::make(std::string_view name) {
  const auto* r = VideoBook::find(recipes(), name);
  return r ? clip(r->first, r->second) : nullptr;
}

const std::vector<std::string>& VideoLibrary::names() {
  static const std::vector<std::string> n = VideoBook::names(recipes());
  return n;
}

}  // namespace tg
