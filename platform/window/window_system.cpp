/*
 * Opening passes two checks around the actual window creation: the environment is examined before
 * SDL starts, and the driver SDL really chose is examined afterwards. A video driver named in the
 * environment skips both. Each failure after SDL has been started ends in shutDownWindowSystem().
 */
#include "platform/window/window_system.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/sdl_input_source.h"

namespace tg {

namespace {

// A variable that exists but is empty counts as not set.
bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

bool displayAvailable(std::string& why) {
  if (set("SDL_VIDEODRIVER")) return true;
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    why = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  return true;
}

bool drawsOffScreen() {
  if (set("SDL_VIDEODRIVER")) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

}  // namespace

std::unique_ptr<SdlWindow> openWindowOnDisplay(const WindowSettings& settings, std::string& why) {
  if (!displayAvailable(why)) return nullptr;
  disableSdlPointerTranslation();
  std::unique_ptr<SdlWindow> window = SdlWindow::open(settings, &why);
  if (!window) {
    shutDownWindowSystem();
    return nullptr;
  }
  if (drawsOffScreen()) {
    // The driver's name is copied into `why` before the shutdown, after which SDL has no current
    // driver to name.
    why = std::string("no display could be opened (only the '") + SDL_GetCurrentVideoDriver() +
          "' video driver started)";
    // The window's destructor calls SDL, so it has to run before SDL_Quit().
    window.reset();
    shutDownWindowSystem();
    return nullptr;
  }
  return window;
}

void shutDownWindowSystem() { SDL_Quit(); }

}  // namespace tg
