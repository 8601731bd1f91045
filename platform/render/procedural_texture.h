#pragma once
// Surface pictures made in code, for a Material's texture: wood grain in a tone and painted
// patterns in two colours. The same settings (seed included) give the same pixels on every
// machine. Edges are smoothed over a pixel, so the pictures stay clean when filtered.
//
// On a box, u runs along the object's local x on the top, bottom, front and back faces (along
// z on the two end faces) and v across it, so wood grain follows a block's length. On a
// sphere u goes once around the equator: give patterns a whole number of repeats so the
// seam does not show.
#include <cstdint>

#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

struct WoodGrainSettings {
  Color tone{0.80f, 0.60f, 0.38f, 1};  // the wood's mean colour
  uint32_t seed = 1;                    // another seed, another plank
  int widthPixels = 256;
  int heightPixels = 128;
  float grainLines = 7;         // dark growth lines across the picture's height
  float contrastPercent = 24;   // how much darker the grain lines are than the tone
  float knotsPerPicture = 0.6f;  // mean number of knots (the lines swerve around them)
};

enum class PaintPattern : uint8_t { Stripes, Checks, Dots, Waves };

struct PaintedPatternSettings {
  PaintPattern pattern = PaintPattern::Stripes;
  Color background{1, 1, 1, 1};
  Color foreground{0.85f, 0.2f, 0.2f, 1};
  int widthPixels = 128;
  int heightPixels = 128;
  float repeats = 4;  // periods across the picture's width (the height keeps square cells)
  float foregroundPercent = 50;  // share of a stripe, check row or wave band in the foreground; dot size
};

Picture makeWoodGrain(const WoodGrainSettings& settings = {});
Picture makePaintedPattern(const PaintedPatternSettings& settings = {});
// Paint over wood: the pattern's colours shaded by the grain, so the wood shows through.
// The picture has the wood's size; the pattern's own size is ignored.
Picture makePaintedWood(const WoodGrainSettings& wood, const PaintedPatternSettings& paint);

}  // namespace tg
