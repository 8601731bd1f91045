#include "platform/window/png_reader.h"

#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <SDL_image.h>
#endif

#include <cstring>

namespace tg {

Picture readPng(const std::string& path, std::string* error) {
#if defined(__EMSCRIPTEN__)
  // A page draws its pictures itself and has no picture files; leaving the PNG library out
  // keeps it out of the page's first download.
  if (error) *error = "cannot read " + path + ": a page reads no picture files";
  return nullptr;
#else
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = "cannot read " + path + ": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = "cannot convert " + path + ": " + SDL_GetError();
    return nullptr;
  }
  Picture picture = ImageData::make(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&picture->rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return picture;
#endif
}

}  // namespace tg
