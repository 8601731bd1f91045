/*
 * Decides from an object's own components whether it can take a hit, and by climbing its parents
 * which object reacts. The two may differ: a picture marked for hits inside a button takes the hit
 * and the button reacts.
 */
#include "platform/ui/ui_hit_rules.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {
bool isControl(const GameObject& o) { return o.get<Button>() || o.get<Toggle>() || o.get<TouchArea>(); }
}  // namespace

bool isUiElement(const GameObject& object) { return object.get<RectTransform>() != nullptr; }

bool elementTakesHits(const GameObject& object) {
  if (!isUiElement(object)) return false;
  if (isControl(object)) return true;
  for (const UiGraphic* g : object.getAll<UiGraphic>())
    if (g->takesHits()) return true;
  return false;
}

GameObject* controlForHit(GameObject& hit) {
  for (GameObject* o = &hit; o; o = o->transform().parent())
    if (isControl(*o)) return o;
  return nullptr;
}

}  // namespace tg
