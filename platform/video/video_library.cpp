#include "platform/video/video_library.h"

#include <algorithm>
#include <cmath>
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

uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void put(ImageData& p, int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.setPixel(x, y, byte(c.r), byte(c.g), byte(c.b), 255);
}

void fillRect(ImageData& p, int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) put(p, x, y, c);
}

void fillDisc(ImageData& p, float cx, float cy, float radius, Rgb c) {
  for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
    for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      if (d <= radius) put(p, x, y, c);
    }
}

Picture verticalGradient(Rgb top, Rgb bottom) {
  Picture p = ImageData::make(kSize, kSize);
  for (int y = 0; y < kSize; ++y) fillRect(*p, 0, y, kSize, 1, mix(top, bottom, float(y) / (kSize - 1)));
  return p;
}

// Four floors of three blocks; the middle block of the second floor slides out and back.
Picture blockTower(int frame) {
  Picture p = verticalGradient({0.55f, 0.78f, 0.95f}, {0.95f, 0.92f, 0.85f});
  const Rgb wood{0.86f, 0.62f, 0.38f}, dark{0.66f, 0.44f, 0.25f};
  fillRect(*p, 0, 140, kSize, 20, {0.45f, 0.62f, 0.35f});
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
  Picture p = verticalGradient({0.20f, 0.22f, 0.35f}, {0.35f, 0.25f, 0.45f});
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
  for (int k = 0; k < perimeter; ++k) {
    float cx, cy;
    cellAt(float(k), cx, cy);
    const bool cleared = float(k) <= along;
    const Rgb tile = cleared ? Rgb{0.9f, 0.9f, 0.95f} : Rgb{0.98f, 0.45f, 0.55f};
    fillRect(*p, kOrigin + int(cx) * kCell + 2, kOrigin + int(cy) * kCell + 2, kCell - 4, kCell - 4, tile);
  }
  float bx, by;
  cellAt(along, bx, by);
  fillDisc(*p, kOrigin + bx * kCell + kCell / 2.0f, kOrigin + by * kCell + kCell / 2.0f, 8, {1.0f, 0.85f, 0.2f});
  return p;
}

Picture colourWaves(int frame) {
  Picture p = ImageData::make(kSize, kSize);
  const double t = double(frame) / kFrames * kTwoPi;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double u = double(x) / kSize * kTwoPi, v = double(y) / kSize * kTwoPi;
      const float a = float(0.5 + 0.5 * std::sin(u + t));
      const float b = float(0.5 + 0.5 * std::sin(v * 1.0 - t + std::sin(u)));
      put(*p, x, y, mix(mix({0.35f, 0.55f, 0.95f}, {0.95f, 0.55f, 0.75f}, a), {0.99f, 0.85f, 0.45f}, b * 0.5f));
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
  for (const auto& [n, draw] : recipes())
    if (n == name) return clip(n, draw);
  return nullptr;
}

const std::vector<std::string>& VideoLibrary::names() {
  static const std::vector<std::string> n = VideoBook::names(recipes());
  return n;
}

}  // namespace tg
