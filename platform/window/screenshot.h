#pragma once
// Reading the frame just drawn and writing it as a PNG file.
#include <string>

#include "platform/core/image_data.h"

namespace tg {

// The current OpenGL back buffer, `width` x `height` pixels, rows from the top.
ImageData readBackBuffer(int width, int height);
// Writes RGBA pixels as a PNG; false with a reason on any failure, and then no partial
// file is left under `path` (see writeFileReplacing).
bool writePng(const ImageData& image, const std::string& path, std::string* error);

}  // namespace tg
