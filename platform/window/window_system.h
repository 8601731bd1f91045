#pragma once
// The program's window as a person sees it: opened on a real display or not at all, and the
// window system let go at the end of a run. SDL falls back to drawing off screen when it
// finds no display, so the program would run unseen and silent; unless a video driver was
// asked for by name (SDL_VIDEODRIVER), a window that would not be seen is refused.
#include <memory>
#include <string>

#include "platform/window/sdl_window.h"

namespace tg {

// Opens the window (SDL's pointer translations switched off first, see sdl_input_source.h)
// on a display. Null, with the reason in `why` and the window system shut down again, when
// neither DISPLAY nor WAYLAND_DISPLAY is set, when the window cannot open, or when SDL could
// start only a driver that draws off screen.
std::unique_ptr<SdlWindow> openWindowOnDisplay(const WindowSettings& settings, std::string& why);

// Lets the window system go, once the window and everything drawn with it have gone.
void shutDownWindowSystem();

}  // namespace tg
