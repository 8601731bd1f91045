/*
 * Keeps two placements for each listed element and applies the one that suits the window. Both
 * frame callbacks lead to apply, which compares the screen's shape with the last one arranged and
 * does work only when it has changed. Elements are held by handle, so one that has gone is
 * skipped.
 */
#include "scenes/ui/screen_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

// Size and font size are not recorded for tall windows, so a wide placement that changes them
// needs the overload taking both placements if they are to change back.
void ScreenLayout::add(GameObject& object, ScreenPlacement wide) {
  ScreenPlacement tall;
  if (const RectTransform* rt = object.get<RectTransform>()) {
    tall.anchor = rt->anchorMin;
    tall.position = rt->anchoredPosition;
  }
  tall.scale = object.transform().localScale().x;
  add(object, tall, wide);
}

void ScreenLayout::add(GameObject& object, ScreenPlacement tall, ScreenPlacement wide) {
  entries.push_back({ObjectRef(&object), tall, wide});
}

void ScreenLayout::requiredLinks(RequiredLinks& links) const {
  std::vector<ObjectRef> objects;
  for (const Entry& e : entries) objects.push_back(e.object);
  links.fromScene("entries", objects);
}

void ScreenLayout::apply() {
  const Vec2 screen = scene().screenSize();
  // A square window counts as tall.
  const int shape = screen.x > screen.y ? 1 : 0;
  // The initial -1 matches neither shape, so the first call always arranges. An entry added later
  // waits for the next change of shape.
  if (shape == shape_) return;
  shape_ = shape;
  for (const Entry& e : entries) {
    GameObject* o = e.object.get();
    RectTransform* rt = o ? o->get<RectTransform>() : nullptr;
    if (!rt) continue;
    const ScreenPlacement& p = shape ? e.wide : e.tall;
    if (p.size) {
      rt->at(p.anchor, p.position, *p.size);
    } else {
      // Both anchors collapse to one point, while the size stays as it was.
      rt->anchorMin = rt->anchorMax = p.anchor;
      rt->anchoredPosition = p.position;
    }
    rt->changed();
    if (p.scale) o->transform().setLocalScale({*p.scale, *p.scale, 1});
    if (p.fontSize > 0)
      if (Label* l = o->getInChildren<Label>()) l->setFontSize(p.fontSize);
  }
}

}  // namespace tg
