/*
 * Moves each listed object to its tall or wide placement when the window's shape changes, and
 * otherwise returns after one comparison, so it can run on every frame.
 */
#include "scenes/path/path_screen_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

void PathScreenLayout::apply() {
  const Vec2 screen = scene().screenSize();
  // A square window counts as tall: 1080 by 1080 gives 0.
  const int shape = screen.x > screen.y ? 1 : 0;
  if (shape == shape_) return;
  shape_ = shape;
  for (const Entry& e : entries) {
    GameObject* o = e.object.get();
    RectTransform* rt = o ? o->get<RectTransform>() : nullptr;
    // A skipped entry is not tried again until the shape next changes, because shape_ is already
    // stored.
    if (!rt) continue;
    const PlacementPair& p = shape ? e.landscape : e.portrait;
    rt->at(p.anchor, p.position, p.size);
    rt->changed();
    if (p.fontSize > 0)
      if (Label* l = o->getInChildren<Label>()) l->setFontSize(p.fontSize);
  }
}

}  // namespace tg
