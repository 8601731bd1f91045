#include "render/redraw_tracker.h"

#include "core/scene.h"
#include "render/material.h"

namespace tg {

bool RedrawTracker::needsRedraw(const Scene& scene, const Scene* overlay) const {
  if (!valid_ || &scene != scene_ || overlay != overlay_) return true;
  if (scene.changeStamp() != sceneStamp_) return true;
  if (overlay && overlay->changeStamp() != overlayStamp_) return true;
  return Material::changeStamp() != materialStamp_;
}

void RedrawTracker::drawn(const Scene& scene, const Scene* overlay) {
  valid_ = true;
  scene_ = &scene;
  sceneStamp_ = scene.changeStamp();
  overlay_ = overlay;
  overlayStamp_ = overlay ? overlay->changeStamp() : 0;
  materialStamp_ = Material::changeStamp();
}

}  // namespace tg
