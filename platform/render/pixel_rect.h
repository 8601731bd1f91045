#pragma once
// Rectangles of whole drawable pixels (origin bottom left, as OpenGL's scissor box) and a
// region made of a few of them: what a frame redraws.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tg {

struct PixelRect {
  int x0 = 0, y0 = 0;  // first pixel
  int x1 = 0, y1 = 0;  // one past the last
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
  PixelRect united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelRect clipped(const PixelRect& to) const {
    PixelRect r{std::max(x0, to.x0), std::max(y0, to.y0), std::min(x1, to.x1), std::min(y1, to.y1)};
    return r.empty() ? PixelRect{} : r;
  }
  bool intersects(const PixelRect& o) const { return !clipped(o).empty(); }
  bool contains(const PixelRect& o) const { return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1); }
  PixelRect grown(int by) const { return empty() ? *this : PixelRect{x0 - by, y0 - by, x1 + by, y1 + by}; }
  bool operator==(const PixelRect&) const = default;
  // The pixels a shape inside `min`..`max` (pixel coordinates) can touch.
  static PixelRect around(Vec2 min, Vec2 max) {
    return {int(std::floor(min.x)), int(std::floor(min.y)), int(std::ceil(max.x)), int(std::ceil(max.y))};
  }
};

// What a frame redraws: a few rectangles, or the whole screen.
class DamageRegion {
 public:
  void add(const PixelRect& r);
  void addWhole() {
    whole_ = true;
    rects_.clear();
  }
  void add(const DamageRegion& o) {
    if (o.whole_) addWhole();
    for (const PixelRect& r : o.rects_) add(r);
  }
  bool whole() const { return whole_; }
  bool empty() const { return !whole_ && rects_.empty(); }
  // At most `most` rectangles inside `screen` covering everything added: overlapping ones are
  // joined, then the pairs whose union wastes the fewest pixels, and when they would cover
  // most of the screen anyway, the screen itself.
  std::vector<PixelRect> rects(const PixelRect& screen, size_t most = 4) const;

 private:
  bool whole_ = false;
  std::vector<PixelRect> rects_;
};

}  // namespace tg
