#pragma once
// Keeps the grid clear of the screen furniture. The camera fit stops as soon as the margin
// markers beyond the grid's corners are on screen, which knows nothing of the caption, the
// controls or a banner along the bottom edge; once it has stopped, this raises the camera
// further (never lowers it) until the grid, with a small margin, lies under none of them.
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class PathCameraClearance : public BehaviourOf<PathCameraClearance> {
 public:
  std::vector<ObjectRef> keepClearOf;  // screen elements (with a RectTransform) the grid must not go under
  float climbUnitsPerSecond = 14;
  float marginUnits = 0.3f;  // beyond the grid's outer edge
  // Stops climbing once the grid would be smaller than this share of the screen's height: a
  // window too small for its furniture still shows a grid.
  float smallestGridPercent = 30;

  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.fromScene("keepClearOf", keepClearOf); }

 private:
  // Whether anything to keep clear of covers the screen rectangle (drawable pixels,
  // bottom-left origin) from `lo` to `hi`.
  bool covered(Vec2 screen, Vec2 lo, Vec2 hi) const;
  // The fit's markers (the objects tagged for it), found again only when the scene's
  // objects changed (Scene::objectsStamp).
  const std::vector<ObjectRef>& markers();

  uint64_t markersStamp_ = 0;
  std::vector<ObjectRef> markers_;
};

}  // namespace tg
