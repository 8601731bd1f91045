#pragma once
// Where a picture drawn in the interface changed when it was swapped for another of the same
// size (a clip's next frame): the texels that differ, and the pixels of the quad that can
// show them. A clip frame usually differs from the last in a small patch, so the frame
// redraws that patch rather than the whole picture.
#include "platform/core/image_data.h"
#include "platform/render/interface_draw_list.h"
#include "platform/render/pixel_rect.h"

namespace tg {

// Texel columns x0..x1 and rows y0..y1 (rows from the top) in which two pictures of the same
// size differ; empty when they are equal.
PixelRect differingTexels(const ImageData& a, const ImageData& b);

// The pixels of `quad` (within its bounds) whose colour can depend on `texels` of its
// picture, `width` x `height` texels: one texel more on each side for filtering, and the
// whole of a side the change reaches, where clamped or wrapped addressing repeats the edge.
PixelRect pixelsShowingTexels(const InterfaceQuad& quad, const PixelRect& texels, int width, int height);

}  // namespace tg
