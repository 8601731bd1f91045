/*
 * Opening runs in a fixed order: video system, context attributes, window, context, version check,
 * vsync, and last the search for a way to show only changed parts, which needs both the current
 * context and the vsync result. From then on handleEvent() keeps the shown, minimised and exposed
 * flags that visible() and takeExposed() report. Presenting either swaps the whole frame or copies
 * rectangles, depending on whether that search left a copy function behind.
 */
#include "platform/window/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#ifndef __EMSCRIPTEN__
#include <epoxy/glx.h>  // copying changed parts of the back buffer, where X offers it
#endif

namespace tg {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& s, std::string* error) {
  // The SDL error is copied into the text here, before the half-built window is destroyed on
  // return and its clean-up calls can change it.
  auto fail = [&](const char* what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start the video system");
#if defined(__EMSCRIPTEN__)
  // A page's canvas: WebGL 2, which is OpenGL ES 3.0. It needs an alpha channel, or the
  // RGBA8 multisampled target cannot be resolved into it and every frame stays black.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  constexpr int kNeededVersion = 30;
  constexpr const char* kContext = "a WebGL 2 context";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  constexpr int kNeededVersion = 33;
  constexpr const char* kContext = "an OpenGL 3.3 core context";
#endif
  // SDL reads these attributes when it creates the window and the context, so all of them are set
  // before either exists.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // From here the object owns what has been opened: every early return destroys it, and its
  // destructor frees just the parts that exist and gives back the subsystems started above.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  const int width = s.widthPixels > 0 ? s.widthPixels : 540;
  const int height = s.heightPixels > 0 ? s.heightPixels : 960;
  w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) return fail("cannot open a window");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail((std::string("cannot create ") + kContext).c_str());
  if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) return fail("cannot use the OpenGL context");
  // epoxy gives the version as ten times the major number plus the minor, so OpenGL 3.1 reads as
  // 31 and is refused where 33 is needed.
  if (epoxy_gl_version() < kNeededVersion) {
    if (error) *error = std::string(kContext) + " is needed, the driver offers " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
  // True only if vsync was asked for and the driver accepted it; findPartsPresenter() relies on
  // this value, so it is settled first.
  w->vsync_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
  w->findPartsPresenter();
  // The starting state is read from the window itself; later changes come through handleEvent().
  const Uint32 flags = SDL_GetWindowFlags(w->window_);
  w->shown_ = (flags & SDL_WINDOW_HIDDEN) == 0;
  w->minimised_ = (flags & SDL_WINDOW_MINIMIZED) != 0;
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for, and the video system last, since both
  // calls above need it running.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Never below 1 on either axis, so a division by this size, such as an aspect ratio, cannot be
  // by zero.
  return {float(std::max(w, 1)), float(std::max(h, 1))};
}

Vec2 SdlWindow::pixelsPerWindowUnit() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 d = drawableSize();
  // A 540-unit wide window with a 1080-pixel drawable gives 2; an axis reported as zero gives 1
  // instead of a division by zero.
  return {ww > 0 ? d.x / float(ww) : 1.0f, wh > 0 ? d.y / float(wh) : 1.0f};
}

// Each test that fails returns with copySubBuffer_ still null, which is what presentsParts() and
// present() read as "swap instead". The three members are set together only after the last test.
void SdlWindow::findPartsPresenter() {
#ifndef __EMSCRIPTEN__
  // Only where a swap would not wait for the display: with vsync the whole frame is swapped
  // at the display's pace instead of being copied in parts while it is being shown.
  if (vsync_) return;
  SDL_SysWMinfo info;
  // SDL requires the caller's version in the struct before the query, and fails the call without
  // it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // No current GLX context means the window's context was made another way, such as through EGL,
  // and GLX calls would not apply to it.
  if (!display || !epoxy_has_glx(display) || !glXGetCurrentContext()) return;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return;
  display_ = display;
  drawable_ = glXGetCurrentDrawable();
  copySubBuffer_ = [](void* d, unsigned long drawable, int x, int y, int width, int height) {
    glXCopySubBufferMESA(static_cast<Display*>(d), GLXDrawable(drawable), x, y, width, height);
  };
#endif
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

// When parts can be shown, an empty list copies nothing and the screen keeps its picture; without
// that ability, even an empty list swaps the whole frame.
void SdlWindow::present(const std::vector<PixelRect>& changed) {
  if (!copySubBuffer_) {
    present();
    return;
  }
  glFlush();
  // x1 and y1 are the far edges, so the size is a difference: a rectangle from (10, 20) to (110,
  // 70) copies 100 by 50 pixels. GLX counts y from the bottom, as OpenGL does.
  for (const PixelRect& r : changed)
    if (!r.empty()) copySubBuffer_(display_, drawable_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

// Hidden and minimised are kept apart because visible() needs both to be clear: a window minimised
// and then hidden is not visible again after SHOWN alone. The exposed flag stays set until
// takeExposed() reads it, so several events before a frame cost one redraw.
void SdlWindow::handleEvent(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN: shown_ = true; exposed_ = true; break;
    case SDL_WINDOWEVENT_HIDDEN: shown_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; exposed_ = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: exposed_ = true; break;
    default: break;
  }
}

}  // namespace tg
