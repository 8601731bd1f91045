/*
 * Turns the interface system's pressed and hovered objects into drawing adjustments. controlStates
 * filters them down to controls that accept input and works out the pressed one's centre.
 * controlLook then takes that result for an element and climbs its parents to the nearest button
 * or toggle. The results depend only on the arguments; no state is kept between calls.
 */
#include "platform/ui/control_look.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace tg {

namespace {

bool showsState(const GameObject& o) { return o.get<Button>() || o.get<Toggle>(); }

bool acceptsInput(const GameObject& o) {
  if (const Button* b = o.get<Button>(); b && !b->interactable()) return false;
  if (const Toggle* t = o.get<Toggle>(); t && !t->interactable) return false;
  return true;
}

}  // namespace

float cornerRadiusOf(const GameObject& element) {
  const Image* image = element.get<Image>();
  if (!image) return 0;
  // An explicit 0 counts as set, so a button can still be given square corners.
  if (image->cornerRadius() >= 0) return image->cornerRadius();
  return showsState(element) ? kControlCornerRadius : 0;
}

ControlStates controlStates(const UiSystem& ui, Vec2 screen) {
  ControlStates s;
  if (const GameObject* p = ui.pressedControl(); p && showsState(*p) && acceptsInput(*p)) {
    if (const RectTransform* rt = p->get<RectTransform>()) {
      const ScreenRect r = rt->screenRect(screen);
      s.pressed = p;
      s.pressedCentre = (r.min + r.max) * 0.5f;
    }
  }
  if (const GameObject* h = ui.hoveredControl(); h && h != s.pressed && acceptsInput(*h)) s.hovered = h;
  return s;
}

ControlLook controlLook(const GameObject& element, const ControlStates& states) {
  ControlLook look;
  if (!states.pressed && !states.hovered) return look;
  for (const GameObject* o = &element; o; o = o->transform().parent()) {
    if (!showsState(*o)) continue;
    if (o == states.pressed) {
      look.scale = kPressedScale;
      look.centre = states.pressedCentre;
      look.brightness = kPressedBrightness;
      look.pressed = true;
    } else if (o == states.hovered) {
      look.brightness = kHoverBrightness;
    }
    // The climb stops at the nearest control even when it is neither pressed nor hovered, so a
    // button nested in a held one keeps its resting look.
    break;
  }
  return look;
}

}  // namespace tg
