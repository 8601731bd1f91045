#include "platform/render/picture_change.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tg {

PixelRect differingTexels(const ImageData& a, const ImageData& b) {
  const size_t rowBytes = size_t(a.width) * 4;
  const uint8_t* pa = a.rgba.data();
  const uint8_t* pb = b.rgba.data();
  auto rowDiffers = [&](int y) { return std::memcmp(pa + size_t(y) * rowBytes, pb + size_t(y) * rowBytes, rowBytes) != 0; };
  int y0 = 0, y1 = a.height;
  while (y0 < y1 && !rowDiffers(y0)) ++y0;
  if (y0 == y1) return {};
  while (!rowDiffers(y1 - 1)) --y1;
  int x0 = a.width, x1 = 0;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* ra = reinterpret_cast<const uint32_t*>(pa + size_t(y) * rowBytes);
    const uint32_t* rb = reinterpret_cast<const uint32_t*>(pb + size_t(y) * rowBytes);
    for (int x = 0; x < x0; ++x)
      if (ra[x] != rb[x]) {
        x0 = x;
        break;
      }
    for (int x = a.width - 1; x >= x1; --x)
      if (ra[x] != rb[x]) {
        x1 = x + 1;
        break;
      }
  }
  return {x0, y0, x1, y1};
}

namespace {

// The pixel range [lo, hi) along one axis where the texture coordinate falls in [t0, t1]
// (fractions of the picture), the coordinate running from `tAtLo` at `lo` to `tAtHi` at `hi`.
void pixelsOf(float t0, float t1, float tAtLo, float tAtHi, float lo, float hi, float* from, float* to) {
  const float span = tAtHi - tAtLo;
  if (std::fabs(span) < 1e-9f) {
    *from = lo;
    *to = hi;
    return;
  }
  const float a = lo + (t0 - tAtLo) / span * (hi - lo);
  const float b = lo + (t1 - tAtLo) / span * (hi - lo);
  *from = std::min(a, b);
  *to = std::max(a, b);
}

}  // namespace

PixelRect pixelsShowingTexels(const InterfaceQuad& q, const PixelRect& texels, int width, int height) {
  if (texels.empty()) return {};
  // A sample reads the texel under it and, filtered, its neighbours.
  const PixelRect t = texels.grown(1);
  const bool wholeX = t.x0 <= 0 || t.x1 >= width;
  const bool wholeY = t.y0 <= 0 || t.y1 >= height;
  float px0 = float(q.bounds.x0), px1 = float(q.bounds.x1), py0 = float(q.bounds.y0), py1 = float(q.bounds.y1);
  // Across: u runs from uv.x at rect.min.x to uv.z at rect.max.x.
  if (!wholeX) pixelsOf(float(t.x0) / float(width), float(t.x1) / float(width), q.uv.x, q.uv.z, q.rect.min.x, q.rect.max.x, &px0, &px1);
  // Up: rows from the top, so v runs from uv.w (the bottom row) at rect.min.y to uv.y at rect.max.y.
  if (!wholeY) pixelsOf(float(t.y0) / float(height), float(t.y1) / float(height), q.uv.w, q.uv.y, q.rect.min.y, q.rect.max.y, &py0, &py1);
  // A pixel more for rounding.
  return PixelRect::around({px0, py0}, {px1, py1}).grown(1).clipped(pixelsDrawnBy(q));
}

}  // namespace tg
