/*
 * Copies the OpenGL back buffer into a picture and encodes pictures as PNG. The encoder writes
 * through a set of SDL stream callbacks into a MemoryOut, and only a complete encoding is handed
 * to writeFileReplacing(), so an encoding error leaves the file at the path untouched.
 */
#include "platform/window/screenshot.h"

#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <SDL_image.h>
#endif
#include <epoxy/gl.h>

#include <cstring>

#include "platform/window/screenshot_file.h"

namespace tg {

ImageData readBackBuffer(int width, int height) {
  ImageData img;
  img.width = width;
  img.height = height;
  img.rgba.assign(size_t(width) * size_t(height) * 4, 0);
  std::vector<uint8_t> bottomUp(img.rgba.size());
  // Rows come without padding, which the row arithmetic below counts on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = size_t(width) * 4;
  // OpenGL gives the bottom row first: at height 3, row 0 is taken from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
  return img;
}

#if !defined(__EMSCRIPTEN__)
namespace {

// A growing buffer the PNG encoder writes into, so that the file itself is written (and
// every error of it seen) in one place.
struct MemoryOut {
  std::string bytes;
  size_t position = 0;
};

Sint64 memorySize(SDL_RWops* ops) { return Sint64(static_cast<MemoryOut*>(ops->hidden.unknown.data1)->bytes.size()); }
// Offsets may be negative: with 10 bytes held, -4 from the end gives 6. A position past the end is
// accepted, and the next write fills the gap with zeros.
Sint64 memorySeek(SDL_RWops* ops, Sint64 offset, int whence) {
  auto* out = static_cast<MemoryOut*>(ops->hidden.unknown.data1);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(out->position) : Sint64(out->bytes.size());
  if (base + offset < 0) return -1;
  out->position = size_t(base + offset);
  return Sint64(out->position);
}
size_t memoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Overwrites in place and grows only when needed: with 10 bytes held, 3 written at position 4
// leave the size at 10. Returning `count` tells SDL that all was written.
size_t memoryWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* out = static_cast<MemoryOut*>(ops->hidden.unknown.data1);
  const size_t n = size * count;
  if (out->bytes.size() < out->position + n) out->bytes.resize(out->position + n);
  std::memcpy(out->bytes.data() + out->position, data, n);
  out->position += n;
  return count;
}
int memoryClose(SDL_RWops*) { return 0; }

}  // namespace
#endif

bool writePng(const ImageData& image, const std::string& path, std::string* error) {
  // This also guards the encoder, which reads width * height * 4 bytes straight from the vector.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
#if defined(__EMSCRIPTEN__)
  // A page shows its pictures and writes no files (see readPng).
  if (error) *error = "cannot write " + path + ": a page writes no picture files";
  return false;
#else
  // The surface borrows the pixels without copying them, so `image` must outlive it; the cast is
  // there because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  MemoryOut out;
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) {
    SDL_FreeSurface(s);
    if (error) *error = SDL_GetError();
    return false;
  }
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->size = memorySize;
  ops->seek = memorySeek;
  ops->read = memoryRead;
  ops->write = memoryWrite;
  ops->close = memoryClose;
  ops->hidden.unknown.data1 = &out;
  // The 0 leaves the stream open, as it is freed here by hand; `out` lives on this stack frame and
  // must outlast it.
  const int rc = IMG_SavePNG_RW(s, ops, 0);
  SDL_FreeRW(ops);
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = std::string("cannot encode ") + path + ": " + IMG_GetError();
    return false;
  }
  return writeFileReplacing(path, out.bytes, error);
#endif
}

}  // namespace tg
