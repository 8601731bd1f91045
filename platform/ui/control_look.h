#pragma once
// How the state of a control shows: a held button or toggle (one that accepts input) is drawn
// darker and slightly smaller about its centre, its caption and other children with it; one
// under the mouse slightly lighter. Worked out when drawing, the same with or without a window.
#include "platform/core/math.h"

namespace tg {

class GameObject;
class UiSystem;

inline constexpr float kPressedScale = 0.94f;
inline constexpr float kPressedBrightness = 0.78f;
inline constexpr float kHoverBrightness = 1.1f;

struct ControlStates {
  const GameObject* pressed = nullptr;  // showing the pressed look
  Vec2 pressedCentre{0, 0};             // its centre on the screen
  const GameObject* hovered = nullptr;
};

struct ControlLook {
  float scale = 1;       // about `centre`
  Vec2 centre{0, 0};
  float brightness = 1;  // multiplies images' colours (not text)
  bool pressed = false;
};

// The pressed and hovered controls of a scene's interface on a screen of `screenPixels`.
ControlStates controlStates(const UiSystem& ui, Vec2 screenPixels);
// The look of one element: that of the nearest button or toggle at or above it.
ControlLook controlLook(const GameObject& element, const ControlStates& states);
// The corner radius (reference pixels) an element's image is drawn with: its own when set,
// else kControlCornerRadius on a button's or toggle's image and 0 elsewhere.
float cornerRadiusOf(const GameObject& element);

}  // namespace tg
