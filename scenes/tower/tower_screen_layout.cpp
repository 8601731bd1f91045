/*
 * Keeps two placements for each listed element and moves them all when the window turns from tall
 * to wide or back. `add` reads the tall placement off the element itself, so the element must
 * already stand where it was built; `apply` is called each frame but writes only when the shape
 * changes.
 */
#include "scenes/tower/tower_screen_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace tg {

void TowerScreenLayout::add(GameObject& object, Placement wide) {
  Entry e;
  e.object = ObjectRef(&object);
  if (const RectTransform* rt = object.get<RectTransform>()) {
    e.tall.anchor = rt->anchorMin;
    e.tall.position = rt->anchoredPosition;
  }
  e.tall.scale = object.transform().localScale().x;
  e.wide = wide;
  entries.push_back(e);
}

void TowerScreenLayout::apply() {
  const Vec2 screen = scene().screenSize();
  // A square window counts as tall.
  const int shape = screen.x > screen.y ? 1 : 0;
  // An entry added after the first arrangement stays as built until the shape next changes.
  if (shape == shape_) return;
  shape_ = shape;
  for (const Entry& e : entries) {
    GameObject* o = e.object.get();
    RectTransform* rt = o ? o->get<RectTransform>() : nullptr;
    if (!rt) continue;
    const Placement& p = shape ? e.wide : e.tall;
    rt->anchorMin = rt->anchorMax = p.anchor;
    rt->anchoredPosition = p.position;
    rt->changed();
    o->transform().setLocalScale({p.scale, p.scale, 1});
  }
}

}  // namespace tg
