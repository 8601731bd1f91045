#pragma once
// Text made into pictures with DejaVu Sans (regular and bold), white with the glyphs'
// coverage as alpha, so a label's colour tints it. Labels are rasterised at their size in
// drawable pixels (labelPixelSize), so text is crisp at every window size.
// Works without a window. Pictures are cached and shared: do not change their pixels.
// Nothing to draw (empty text, fonts missing, a size or text too large) gives null.
#include <string>
#include <string_view>

#include "platform/core/image_data.h"
#include "platform/core/math.h"
#include "platform/ui/ui_elements.h"

namespace tg {

struct TextRequest {
  std::string text;                      // UTF-8; '\n' starts a new line
  int pixelSize = 48;                    // font size in drawable pixels
  bool bold = false;
  TextAlign align = TextAlign::Center;   // of lines within the picture
  int wrapWidthPixels = 0;               // lines longer than this are wrapped at spaces; 0: only at '\n'
  bool shrinkToFit = false;              // a line wider than wrapWidthPixels is drawn smaller instead
  friend bool operator==(const TextRequest&, const TextRequest&) = default;
};

Picture rasterizeText(std::string_view text, int pixelSize, bool bold);
Picture rasterizeText(const TextRequest& request);

// Labels are never drawn smaller than this many pixels: a share of the screen's short side,
// and never below an absolute floor, so small text stays readable in small or wide windows.
inline constexpr float kMinimumTextPixels = 13;
inline constexpr float kMinimumTextShortSideFraction = 0.02f;
float minimumTextPixels(Vec2 screenPixels);
// The drawable-pixel font size of a label on a screen of `screenPixels` (at least
// minimumTextPixels).
int labelPixelSize(const Label& label, Vec2 screenPixels);
// A label's text as drawn in its rectangle: its size on this screen (times the transform
// scale of it and its parents), its alignment, wrapped at the rectangle's width (or, for a
// label that shrinks to fit, drawn small enough for its longest line to fit it).
Picture rasterizeLabel(const Label& label, Vec2 screenPixels);

// Whether the font files could be opened (false on a machine without them).
bool textFontsAvailable();

}  // namespace tg
