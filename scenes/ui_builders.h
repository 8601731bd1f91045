#pragma once
// Small helpers for building interface elements in scene code.
#include <functional>
#include <string>

#include "core/scene.h"

namespace tg {

// A label filling its parent, `insetPixels` (reference pixels) in from its edges.
GameObject& makeLabel(Scene& scene, GameObject& parent, const std::string& text, float size, Color colour,
                      bool bold = false, float insetPixels = 8);
// A coloured button with a bold white caption, `size` reference pixels at `position` from
// the parent's centre.
GameObject& makeButton(Scene& scene, GameObject& parent, const std::string& text, Vec2 position, Vec2 size,
                       Color colour, std::function<void()> onClick = {});
// A full-screen vertical gradient behind everything, seen through a camera that draws nothing
// else.
void makeGradientBackdrop(Scene& scene, Color bottom, Color top);

}  // namespace tg
