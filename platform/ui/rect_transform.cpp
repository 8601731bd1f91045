#include "ui/rect_transform.h"

#include <algorithm>

#include "core/game_object.h"
#include "core/scene.h"

namespace tg {

RectTransform& RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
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

void RectTransform::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markChanged();
}

float RectTransform::scaleFactor(Vec2 screen) {
  return std::min(screen.x / kReferenceResolution.x, screen.y / kReferenceResolution.y);
}

ScreenRect RectTransform::screenRect(Vec2 screen) const {
  ScreenRect parentRect{{0, 0}, screen};
  if (const GameObject* p = gameObject().transform().parent())
    if (const RectTransform* pr = p->get<RectTransform>()) parentRect = pr->screenRect(screen);
  const float k = scaleFactor(screen);
  const Vec2 psize = parentRect.size();
  const Vec2 aMin = parentRect.min + psize * anchorMin;
  const Vec2 aMax = parentRect.min + psize * anchorMax;
  const Vec2 size = (aMax - aMin) + sizeDelta * k;
  const Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
  const Vec2 pivotPos = anchorPoint + anchoredPosition * k;
  ScreenRect r;
  r.min = pivotPos - size * pivot;
  r.max = r.min + size;
  return r;
}

}  // namespace tg
