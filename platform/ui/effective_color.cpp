/*
 * Finds an element's drawing colour by climbing to the nearest button or toggle and passing the
 * graphic's colour through disabledColor when that control refuses input.
 */
#include "platform/ui/effective_color.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {

// The nearest button or toggle at or above the object, within its interface hierarchy.
bool controlDisabled(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->transform().parent()) {
    const Button* b = o->get<Button>();
    const Toggle* t = o->get<Toggle>();
    // The first control found decides, so an enabled button inside a disabled one keeps its full
    // colour.
    if (b || t) return (b && !b->interactable()) || (t && !t->interactable);
  }
  return false;
}

}  // namespace

Color disabledColor(Color c) {
  // Pure red has grey 0.3: its red becomes (1 - 0.7 * 0.65) * 0.85, about 0.46, and its green 0.3
  // * 0.65 * 0.85, about 0.17.
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const auto toGrey = [&](float v) { return v + (grey - v) * kDisabledGreying; };
  return {toGrey(c.r) * kDisabledTint.r, toGrey(c.g) * kDisabledTint.g, toGrey(c.b) * kDisabledTint.b,
          c.a * kDisabledTint.a};
}

Color effectiveColor(const GameObject& object) {
  Color c;
  if (const UiGraphic* g = object.get<UiGraphic>()) c = g->color();
  return controlDisabled(object) ? disabledColor(c) : c;
}

}  // namespace tg
