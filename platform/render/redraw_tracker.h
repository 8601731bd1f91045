#pragma once
// Decides whether a frame must be drawn: only when something visible changed since the last
// drawn frame (objects, materials, user-interface elements, the screen size, the overlay).
#include <cstdint>

#include "core/math.h"

namespace tg {

class Scene;

class RedrawTracker {
 public:
  bool needsRedraw(const Scene& scene, const Scene* overlay) const;
  void drawn(const Scene& scene, const Scene* overlay);
  // The next check says yes (a new window surface, a screenshot).
  void invalidate() { valid_ = false; }

 private:
  bool valid_ = false;
  const Scene* scene_ = nullptr;
  uint64_t sceneStamp_ = 0;
  const Scene* overlay_ = nullptr;
  uint64_t overlayStamp_ = 0;
  uint64_t materialStamp_ = 0;
};

}  // namespace tg
