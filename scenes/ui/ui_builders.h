#pragma once
// Small helpers for building interface elements in scene code, and the shared look of panels
// and buttons (rounded, opaque, a soft shadow, a gloss; sizes in reference pixels).
#include <functional>
#include <string>

#include "platform/core/scene.h"

namespace tg {

inline constexpr float kButtonCornerRadius = 26;
inline constexpr float kButtonShadowDepth = 9;
inline constexpr float kButtonGloss = 0.22f;
inline constexpr float kPanelCornerRadius = 34;
inline constexpr float kPanelShadowDepth = 14;

class Label;

// Gives `o` its label: the text at `size` reference pixels in `colour`.
Label& addLabel(GameObject& o, const std::string& text, float size, Color colour, bool bold = false);
// A label filling its parent, `insetPixels` (reference pixels) in from its edges.
GameObject& makeLabel(Scene& scene, GameObject& parent, const std::string& text, float size, Color colour,
                      bool bold = false, float insetPixels = 8);
// A coloured button with a bold white caption, `size` reference pixels at `position` from
// the parent's centre, in the shared button look.
GameObject& makeButton(Scene& scene, GameObject& parent, const std::string& text, Vec2 position, Vec2 size,
                       Color colour, std::function<void()> onClick = {});
// Gives an object's Image the shared button or panel look. A panel's colour is made opaque
// (its alpha raised to 1): moving scenery behind a panel must not show through its text.
void styleButton(GameObject& button);
void stylePanel(GameObject& panel);
// A press on the button while it does not accept input plays the "denied" sound, only while
// `soundOn` says so when given (the game's own sound switch).
void giveDeniedSound(GameObject& button, std::function<bool()> soundOn = {});
// A full-screen vertical gradient behind everything, seen through a camera that draws nothing
// else.
void makeGradientBackdrop(Scene& scene, Color bottom, Color top);

}  // namespace tg
