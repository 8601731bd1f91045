#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (through libepoxy), resizable and
// high-DPI aware, vsync where the driver has it. What the games see as the screen is the
// drawable size in pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/pixel_rect.h"

struct SDL_Window;
union SDL_Event;

namespace tg {

struct WindowSettings {
  std::string title = "Teeter & Glide";
  int widthPixels = 540;  // portrait by default; window units (the drawable may be larger on high-DPI)
  int heightPixels = 960;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Opens the window and makes its context current; null with a reason on failure.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Drawable pixels (also on high-DPI screens).
  Vec2 drawableSize() const;
  // Window units to drawable pixels, per axis.
  Vec2 pixelsPerWindowUnit() const;
  // Shows the frame just drawn: swaps, after which the back buffer is undefined.
  void present();
  // Whether the window can show changed parts of its back buffer instead of swapping, so the
  // back buffer keeps its pixels from frame to frame: an X11 window without vsync (a swap
  // would not wait for the display anyway) whose driver copies parts of it to the screen
  // (GLX_MESA_copy_sub_buffer).
  bool presentsParts() const { return copySubBuffer_ != nullptr; }
  // Shows the rectangles that changed; swaps (the whole frame) when it cannot show parts.
  void present(const std::vector<PixelRect>& changed);
  // False while hidden or minimised: the program then sleeps instead of drawing.
  bool visible() const { return shown_ && !minimised_; }
  // Whether swapping waits for the display (false where the driver has no vsync, e.g. Xvfb).
  bool vsyncActive() const { return vsync_; }
  // The window has to be drawn anew (uncovered, resized).
  bool takeExposed() {
    const bool e = exposed_;
    exposed_ = false;
    return e;
  }
  // Window state events from the event queue.
  void handleEvent(const SDL_Event& event);

 private:
  SdlWindow() = default;
  void findPartsPresenter();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool shown_ = true;
  bool minimised_ = false;
  bool exposed_ = true;
  // The X display and GLX drawable for showing parts, and the driver's function for it.
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  void (*copySubBuffer_)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
};

}  // namespace tg
