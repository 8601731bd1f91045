#pragma once
// The user interface of a scene as the renderer draws it: every element in its drawing
// order, as screen quads (images, their soft shadows, labels' text pictures), each with the
// pixels it can touch, so a frame can redraw a few rectangles of it and know which ones an
// element covers. Built the same with or without a window.
#include <span>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/render/pixel_rect.h"
#include "platform/ui/rect_transform.h"

namespace tg {

class Scene;

struct InterfaceQuad {
  ObjectId element;
  ScreenRect rect;           // drawable pixels
  Color colour;
  Picture picture;           // null: the colour alone; rows from the top
  Vec4 uv{0, 0, 1, 1};
  float cornerRadius = 0;    // pixels
  float edgeSoftness = 0;    // a pixel or less: a crisp anti-aliased edge; more: a soft shadow
  float gloss = 0;
  PixelRect bounds;          // every pixel the quad can change
};

// How far outside its rectangle a quad of this shape draws (its smoothed edge).
float interfaceQuadGrowth(float cornerRadius, float edgeSoftness);
// The pixels the quad changes when drawn: its bounds, or for a plain (unshaped) quad only
// the pixels whose centres it covers.
PixelRect pixelsDrawnBy(const InterfaceQuad& quad);
// The quad with its bounds worked out.
InterfaceQuad placedQuad(InterfaceQuad quad);

// Whether `quad` alone decides every pixel of `pixels`: it covers each of them at full
// opacity (its colour, its shape there and every texel of its picture that can be sampled
// there), so nothing drawn before it shows through. A frame that redraws only such a
// rectangle starts with that quad.
bool hidesWhatIsBeneath(const InterfaceQuad& quad, const PixelRect& pixels);
// Where drawing `pixels` can start in the draw lists `lists` (drawn in order, each back to
// front): the list and quad of the last one that hides what is beneath it there, or
// {lists.size(), 0} when none does and the whole stack must be drawn over the 3-D picture.
struct QuadPosition {
  size_t list = 0;
  size_t quad = 0;
};
QuadPosition firstQuadToDraw(std::span<const std::vector<InterfaceQuad>* const> lists, const PixelRect& pixels);

// Appends the scene's interface, back to front.
void buildInterfaceDrawList(Scene& scene, std::vector<InterfaceQuad>& out);

}  // namespace tg
