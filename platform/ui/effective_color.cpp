#include "ui/effective_color.h"

#include "core/game_object.h"
#include "ui/ui_elements.h"

namespace tg {

Color effectiveColor(const GameObject& object) {
  Color c;
  if (const UiGraphic* g = object.get<UiGraphic>()) c = g->color();
  const Button* b = object.get<Button>();
  const Toggle* t = object.get<Toggle>();
  const bool dimmed = (b && !b->interactable()) || (t && !t->interactable);
  if (!dimmed) return c;
  return {c.r * kDisabledTint.r, c.g * kDisabledTint.g, c.b * kDisabledTint.b, c.a * kDisabledTint.a};
}

}  // namespace tg
