#pragma once
// The colour an element is drawn with: its graphic's colour, dimmed while its button or
// toggle does not accept input.
#include "core/math.h"

namespace tg {

class GameObject;

// Multiplies the colour of a control that does not accept input.
inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// The colour of the object's image or label (white when it has neither), dimmed by
// kDisabledTint when the object's button or toggle is not interactable.
Color effectiveColor(const GameObject& object);

}  // namespace tg
