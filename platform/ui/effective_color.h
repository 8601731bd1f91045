#pragma once
// The colour an element is drawn with: its graphic's colour, greyed and faded while its
// button or toggle (its own, or the nearest one above it: a button's caption) does not
// accept input.
#include "platform/core/math.h"

namespace tg {

class GameObject;

// Multiplies the greyed colour of a control that does not accept input.
inline constexpr Color kDisabledTint{0.85f, 0.85f, 0.85f, 0.55f};
// How far a disabled control's colour is moved towards its own grey (0 to 1).
inline constexpr float kDisabledGreying = 0.65f;

// The colour of the object's image or label (white when it has neither), greyed by
// kDisabledGreying and multiplied by kDisabledTint when the nearest button or toggle at or
// above the object is not interactable.
Color effectiveColor(const GameObject& object);
// The disabled look of a colour.
Color disabledColor(Color c);

}  // namespace tg
