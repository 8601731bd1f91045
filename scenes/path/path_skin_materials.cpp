// The ball's materials. Skins 6 to 14 wear a pattern (stripes, dots, rings, checks, ...)
// drawn into a small texture; the renderer multiplies it by the material's colour.
#include <cmath>
#include <cstdint>

#include "services/core.h"
#include "scenes/path/path_scene_parts.h"
#include "path/path_levels.h"

namespace tg {

namespace {

constexpr int kTextureWidth = 64;
constexpr int kTextureHeight = 32;

// Clamps before scaling, because a brightness outside 0 to 1 would wrap around in eight bits. For
// example, 0.45 gives 114.75, which rounds to 115.
uint8_t byte(float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); }

// A texture from a brightness function of (u, v) in [0, 1).
template <class F>
Picture pattern(F brightness) {
  Picture p = ImageData::make(kTextureWidth, kTextureHeight);
  p->clampAndFilter = false;
  for (int y = 0; y < kTextureHeight; ++y)
    for (int x = 0; x < kTextureWidth; ++x) {
      // Samples at pixel centres, so u runs from 1/128 to 127/128 and never reaches 1.
      const float u = (float(x) + 0.5f) / kTextureWidth, v = (float(y) + 0.5f) / kTextureHeight;
      const uint8_t b = byte(brightness(u, v));
      p->setPixel(x, y, b, b, b, 255);
    }
  return p;
}

// Rounds down rather than towards zero, so a negative value also lands in 0 to 1: -0.25 gives
// 0.75.
float fract(float v) { return v - std::floor(v); }

}  // namespace

MaterialPtr makeStandardSkinMaterial() {
  MaterialPtr m = makeMaterial(PathLevels::GetSkinColor(0));
  m->name = "ball";
  return m;
}

std::vector<MaterialPtr> makeSpecialSkinMaterials() {
  // The order is the link to the skins: entry i belongs to skin 6 + i. A pattern inserted in the
  // middle shifts all later skins, and the loop below has to count as many entries as stand here.
  const Picture patterns[] = {
      pattern([](float, float v) { return fract(v * 4) < 0.5f ? 1.0f : 0.45f; }),             // 6 bands
      pattern([](float u, float v) {                                                         // 7 dots
        // Offsets from the centre of a cell. Eight cells across 64 pixels and four down 32 make
        // each cell 8 by 8 pixels, so the dots are round in the texture; 0.09 is the square of
        // their radius, 0.3 of a cell.
        const float du = fract(u * 8) - 0.5f, dv = fract(v * 4) - 0.5f;
        return du * du + dv * dv < 0.09f ? 0.35f : 1.0f;
      }),
      pattern([](float u, float) { return fract(u * 6) < 0.5f ? 1.0f : 0.55f; }),            // 8 stripes
      pattern([](float u, float v) { return (int(u * 8) + int(v * 4)) % 2 ? 1.0f : 0.4f; }),  // 9 checks
      pattern([](float u, float v) { return fract(u * 4 + v * 2) < 0.5f ? 1.0f : 0.5f; }),    // 10 spiral
      pattern([](float u, float v) { return 0.55f + 0.45f * std::sin((u * 12 + v * 6) * 3.14159f); }),  // 11 waves
      pattern([](float, float v) { return 0.35f + 0.65f * std::fabs(std::sin(v * 3.14159f * 3)); }),     // 12 rings
      pattern([](float u, float v) {                                                          // 13 stars
        // The sum test fills a diamond around the cell's centre and the product test adds thin
        // arms along both axes: at du = 0.4 a point is still bright while dv is below 0.015.
        const float du = std::fabs(fract(u * 6) - 0.5f), dv = std::fabs(fract(v * 3) - 0.5f);
        return du + dv < 0.22f || du * dv < 0.006f ? 1.0f : 0.5f;
      }),
      pattern([](float u, float v) { return fract(u * 3) < 0.15f || fract(v * 3) < 0.15f ? 0.3f : 1.0f; }),  // 14 net
  };
  std::vector<MaterialPtr> out;
  for (int i = 0; i < 9; ++i) {
    MaterialPtr m = makeMaterial(PathLevels::GetSkinColor(6 + i));
    m->name = "ball skin " + std::to_string(6 + i);
    m->setTexture(patterns[i]);
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace tg
