/*
 * Computes where an element lies on a screen of a given size, in two stages. layoutRect resolves
 * anchors and offsets from the outermost element inwards, ignoring scale; screenRect and
 * screenPivot then apply the transform scales from the element outwards. Nothing is cached, so
 * edited fields count at the next query, but changed must be called for the scene to learn of
 * them.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace tg {

RectTransform& RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  // The inset is taken off both sides: 10 gives a size 20 smaller than the parent's.
  sizeDelta = {-2 * inset, -2 * inset};
  return *this;
}

RectTransform& RectTransform::at(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = {0.5f, 0.5f};
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

void RectTransform::onEnterScene() { scene().system<UiSystem>(); }

void RectTransform::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

float RectTransform::scaleFactor(Vec2 screen) {
  // The smaller ratio keeps the whole reference canvas on the screen: 1080 x 960 gives min(1, 0.5)
  // = 0.5.
  return std::min(screen.x / kReferenceResolution.x, screen.y / kReferenceResolution.y);
}

ScreenRect RectTransform::layoutRect(Vec2 screen) const {
  ScreenRect parentRect{{0, 0}, screen};
  if (const RectTransform* pr = parentRectTransform()) parentRect = pr->layoutRect(screen);
  const float k = scaleFactor(screen);
  const Vec2 psize = parentRect.size();
  const Vec2 aMin = parentRect.min + psize * anchorMin;
  const Vec2 aMax = parentRect.min + psize * anchorMax;
  // On a 540 x 960 screen k is 0.5. A 200 x 100 box anchored at the centre and moved by (100, 0)
  // gets size (100, 50), pivot (320, 480) and corners (270, 455) and (370, 505).
  const Vec2 size = (aMax - aMin) + sizeDelta * k;
  const Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
  const Vec2 pivotPos = anchorPoint + anchoredPosition * k;
  ScreenRect r;
  r.min = pivotPos - size * pivot;
  r.max = r.min + size;
  return r;
}

const RectTransform* RectTransform::parentRectTransform() const {
  const GameObject* p = gameObject().transform().parent();
  return p ? p->get<RectTransform>() : nullptr;
}

Vec2 RectTransform::screenPivot(Vec2 screen) const {
  const ScreenRect own = layoutRect(screen);
  Vec2 p = own.min + own.size() * pivot;
  for (const RectTransform* rt = parentRectTransform(); rt; rt = rt->parentRectTransform()) {
    const Vec3 s = rt->gameObject().transform().localScale();
    const ScreenRect r = rt->layoutRect(screen);
    const Vec2 around = r.min + r.size() * rt->pivot;
    p = around + (p - around) * Vec2{s.x, s.y};
  }
  return p;
}

ScreenRect RectTransform::screenRect(Vec2 screen) const {
  // Lay out unscaled, then let this element's and every parent's transform scale grow or
  // shrink the result about each one's pivot, so a pulsing button (or panel) is drawn and
  // hit at its current size.
  ScreenRect r = layoutRect(screen);
  for (const RectTransform* rt = this; rt; rt = rt->parentRectTransform()) {
    const Vec3 s = rt->gameObject().transform().localScale();
    if (s.x == 1 && s.y == 1) continue;
    // The first pass can reuse r, which is still this element's plain layout. A parent needs its
    // own unscaled rectangle, because scales further out are applied by later passes.
    const ScreenRect own = rt == this ? r : rt->layoutRect(screen);
    const Vec2 pivotPos = own.min + own.size() * rt->pivot;
    const Vec2 scale{s.x, s.y};
    const Vec2 a = pivotPos + (r.min - pivotPos) * scale;
    const Vec2 b = pivotPos + (r.max - pivotPos) * scale;
    // A negative scale swaps the corners; sorting them keeps min below max, as contains and size
    // expect.
    r.min = glm::min(a, b);
    r.max = glm::max(a, b);
  }
  return r;
}

}  // namespace tg
