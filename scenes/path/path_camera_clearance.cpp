/*
 * Raises the camera while the grid's rectangle on screen lies under an element that must stay
 * clear. Each frame it waits until both margin markers were drawn, projects the grid's corners to
 * pixels and tests their bounds against the listed elements and the overlay's bottom strip. One
 * overlap moves the camera up by a frame's share; the climb ends once nothing overlaps.
 */
#include "scenes/path/path_camera_clearance.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "path/path_tags.h"

namespace tg {

namespace {

constexpr float kWallTopHeight = 0.5f;  // walls are unit cubes standing on the grid's plane

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlaps(Vec2 aMin, Vec2 aMax, Vec2 bMin, Vec2 bMax) {
  return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

}  // namespace

bool PathCameraClearance::covered(Vec2 screen, Vec2 lo, Vec2 hi) const {
  for (const ObjectRef& ref : keepClearOf) {
    const GameObject* o = ref.get();
    const RectTransform* rt = o ? o->get<RectTransform>() : nullptr;
    if (!rt || !o->activeInHierarchy()) continue;
    const ScreenRect r = rt->screenRect(screen);
    if (overlaps(lo, hi, r.min, r.max)) return true;
  }
  // A strip the overlay shows along the bottom edge (a banner) covers the grid below it.
  return overlayScene().firstObject([&](const GameObject& o) {
    const RectTransform* rt = o.get<RectTransform>();
    if (!rt || !o.activeInHierarchy() || o.transform().parent()) return false;
    const ScreenRect r = rt->screenRect(screen);
    // On a screen 1920 pixels high, a strip from the bottom edge counts while it is under 640
    // high. A full-screen overlay is left out, as no climb could clear it.
    return r.min.y <= 1 && r.max.y > r.min.y && r.size().y < screen.y / 3 && overlaps(lo, hi, r.min, r.max);
  }) != nullptr;
}

const std::vector<ObjectRef>& PathCameraClearance::markers() {
  const Scene& s = scene();
  if (markersStamp_ == s.objectsStamp()) return markers_;
  markersStamp_ = s.objectsStamp();
  markers_.clear();
  for (GameObject* o : s.findAllByTag(tags::kTransparentHelper)) markers_.emplace_back(o);
  return markers_;
}

void PathCameraClearance::onFrame() {
  Scene& s = scene();
  // The fit's two markers, both already seen: the fit has stopped (or stops this frame).
  const std::vector<ObjectRef>& found = markers();
  if (found.size() != 2) return;
  const GameObject* markers[2] = {found[0].get(), found[1].get()};
  for (const GameObject* m : markers) {
    const MeshRenderer* r = m ? m->getInChildren<MeshRenderer>() : nullptr;
    if (!r || !r->wasDrawnLastFrame()) return;
  }
  Camera* cam = Camera::main(s);
  if (!cam) return;
  const Vec2 screen = s.screenSize();
  // The markers stand 1.5 units beyond the corner blocks' centres, 1 unit beyond the grid.
  const Vec3 a = markers[0]->transform().position(), b = markers[1]->transform().position();
  // With a margin of 0.3 the inset is 0.7: the markers' rectangle shrinks until it reaches 0.3
  // units beyond the grid.
  const float inset = 1 - marginUnits;
  const float x0 = std::min(a.x, b.x) + inset, x1 = std::max(a.x, b.x) - inset;
  const float z0 = std::min(a.z, b.z) + inset, z1 = std::max(a.z, b.z) - inset;
  Vec2 lo{screen.x, screen.y}, hi{0, 0};
  for (float x : {x0, x1})
    for (float z : {z0, z1}) {
      const Vec3 p = cam->worldToScreen({x, kWallTopHeight, z}, screen);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  // At 30 percent of 1920 pixels, climbing stops once the rectangle is under 576 high, even if
  // something still covers it.
  if (hi.y - lo.y < screen.y * smallestGridPercent / 100) return;
  if (covered(screen, lo, hi)) cam->transform().translate({0, climbUnitsPerSecond * float(s.time().frameSeconds), 0});
}

}  // namespace tg
