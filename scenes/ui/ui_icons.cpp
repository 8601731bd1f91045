#include "scenes/ui/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tg {

namespace {

constexpr int kIconSize = 96;

// Rasterises `inside(x, y)` (coordinates 0..1, y down) at 4 x 4 samples a pixel.
Picture drawNow(const std::function<bool(float, float)>& inside, Color colour) {
  Picture p = ImageData::make(kIconSize, kIconSize);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside((float(x) + (float(sx) + 0.5f) / 4) / kIconSize, (float(y) + (float(sy) + 0.5f) / 4) / kIconSize))
            ++hits;
      p->setPixel(x, y, uint8_t(colour.r * 255), uint8_t(colour.g * 255), uint8_t(colour.b * 255),
                  uint8_t(hits * 255 / 16));
    }
  return p;
}

// The same, made when the icon is first drawn: a start draws none of them, and a run
// without a window never does.
Picture draw(std::function<bool(float, float)> inside, Color colour = {1, 1, 1, 1}) {
  return ImageData::later([inside = std::move(inside), colour] { return drawNow(inside, colour); });
}

bool inCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool inRing(float x, float y, float cx, float cy, float r, float w) {
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  return d <= r && d >= r - w;
}
bool inRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

}  // namespace

Picture speakerIcon() {
  static const Picture p = draw([](float x, float y) {
    if (inRect(x, y, 0.12f, 0.38f, 0.3f, 0.62f)) return true;
    // The cone: widens from x 0.3 to 0.55.
    if (x >= 0.3f && x <= 0.55f) {
      const float half = 0.12f + (x - 0.3f) / 0.25f * 0.26f;
      if (std::abs(y - 0.5f) <= half) return true;
    }
    // Two sound waves to the right.
    for (float r : {0.2f, 0.33f})
      if (x > 0.6f && inRing(x, y, 0.5f, 0.5f, r + 0.06f, 0.06f) && std::abs(y - 0.5f) < r * 0.9f) return true;
    return false;
  });
  return p;
}

Picture musicIcon() {
  static const Picture p = draw([](float x, float y) {
    if (inCircle(x, y, 0.3f, 0.74f, 0.13f) || inCircle(x, y, 0.72f, 0.66f, 0.13f)) return true;
    if (inRect(x, y, 0.37f, 0.2f, 0.43f, 0.74f) || inRect(x, y, 0.79f, 0.12f, 0.85f, 0.66f)) return true;
    // The beam between the stems, rising to the right.
    const float top = 0.2f - (x - 0.37f) * (0.08f / 0.48f);
    return x >= 0.37f && x <= 0.85f && y >= top && y <= top + 0.1f;
  });
  return p;
}

Picture lockIcon() {
  static const Picture p = draw([](float x, float y) {
    if (inRect(x, y, 0.2f, 0.45f, 0.8f, 0.88f)) return !inCircle(x, y, 0.5f, 0.62f, 0.06f) && !inRect(x, y, 0.48f, 0.62f, 0.52f, 0.76f);
    return y < 0.47f && inRing(x, y, 0.5f, 0.45f, 0.24f, 0.08f);
  });
  return p;
}

Picture coinIcon() {
  static const Picture p = draw(
      [](float x, float y) {
        if (!inCircle(x, y, 0.5f, 0.5f, 0.44f)) return false;
        if (inRing(x, y, 0.5f, 0.5f, 0.36f, 0.05f)) return false;
        return !inRect(x, y, 0.44f, 0.3f, 0.56f, 0.7f);
      },
      Color{1, 0.84f, 0.2f, 1});
  return p;
}

Picture pauseIcon() {
  static const Picture p =
      draw([](float x, float y) { return inRect(x, y, 0.25f, 0.2f, 0.42f, 0.8f) || inRect(x, y, 0.58f, 0.2f, 0.75f, 0.8f); });
  return p;
}

Picture backArrowIcon() {
  static const Picture p = draw([](float x, float y) {
    if (inRect(x, y, 0.4f, 0.42f, 0.85f, 0.58f)) return true;
    // The head: a triangle pointing left.
    return x >= 0.12f && x <= 0.45f && std::abs(y - 0.5f) <= (x - 0.12f) * 0.9f;
  });
  return p;
}

Picture filmIcon() {
  static const Picture p = draw([](float x, float y) {
    if (!inRect(x, y, 0.1f, 0.22f, 0.9f, 0.78f)) return false;
    // Sprocket holes along both edges, and a play triangle in the middle.
    for (int i = 0; i < 5; ++i) {
      const float cx = 0.18f + float(i) * 0.16f;
      if (inRect(x, y, cx - 0.04f, 0.26f, cx + 0.04f, 0.32f) || inRect(x, y, cx - 0.04f, 0.68f, cx + 0.04f, 0.74f))
        return false;
    }
    return !(x >= 0.42f && x <= 0.62f && std::abs(y - 0.5f) <= (0.62f - x) * 0.75f);
  });
  return p;
}

Picture discIcon() {
  static const Picture p = draw([](float x, float y) { return inCircle(x, y, 0.5f, 0.5f, 0.48f); });
  return p;
}

Picture openRingIcon() {
  // A ring open at the top right, a quarter of it missing: not closed yet.
  static const Picture p = draw([](float x, float y) {
    return inRing(x, y, 0.5f, 0.5f, 0.36f, 0.1f) && !(x > 0.5f && y < 0.5f);
  });
  return p;
}

Picture tickIcon() {
  static const Picture p = draw([](float x, float y) {
    // Two strokes: down from the left to the bottom point, then up to the right.
    auto stroke = [&](float x0, float y0, float x1, float y1, float w) {
      const float dx = x1 - x0, dy = y1 - y0;
      const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      const float px = x0 + t * dx - x, py = y0 + t * dy - y;
      return px * px + py * py <= w * w;
    };
    return stroke(0.2f, 0.52f, 0.42f, 0.74f, 0.08f) || stroke(0.42f, 0.74f, 0.8f, 0.28f, 0.08f);
  });
  return p;
}

}  // namespace tg
