#pragma once
// A real window on a private virtual X display for one test: the environment points SDL and
// Mesa's software OpenGL at the display while the test runs and is put back afterwards, and
// what the window's libraries keep to the end is left out of the leak check.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/sdl_window.h"
#include "tests/support/virtual_display.h"
#include "tests/tower/play/window_allocations.h"

namespace tg::test {

class VirtualWindow {
 public:
  VirtualWindow() = default;
  VirtualWindow(const VirtualWindow&) = delete;
  VirtualWindow& operator=(const VirtualWindow&) = delete;
  ~VirtualWindow() { close(); }

  // Starts the display of `screen` (WIDTHxHEIGHTxDEPTH); on failure, why the test is skipped.
  std::optional<std::string> startDisplay(const char* screen = "1280x1024x24") {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return "Xvfb is not installed";
    allocations_.emplace();
    display_ = std::make_unique<VirtualDisplay>(screen);
    if (display_->name().empty()) return "the virtual display did not start";
    const char* old = std::getenv("DISPLAY");
    oldDisplay_ = old ? old : "";
    setenv("DISPLAY", display_->name().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    unsetenv("SDL_VIDEODRIVER");
    started_ = true;
    return std::nullopt;
  }
  // Opens the window on the display started; false with the reason in `error`.
  bool openWindow(const WindowSettings& settings, std::string* error) {
    window_ = SdlWindow::open(settings, error);
    return window_ != nullptr;
  }
  // Closes the window, then the display, and puts the environment back. Whatever drew into
  // the window goes first.
  void close() {
    window_.reset();
    if (started_) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      if (oldDisplay_.empty())
        unsetenv("DISPLAY");
      else
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
      started_ = false;
    }
    display_.reset();
    allocations_.reset();
  }

  SdlWindow& window() const { return *window_; }
  const std::string& displayName() const { return display_->name(); }

 private:
  std::optional<WindowAllocations> allocations_;
  std::unique_ptr<VirtualDisplay> display_;
  std::string oldDisplay_;
  bool started_ = false;
  std::unique_ptr<SdlWindow> window_;
};

}  // namespace tg::test
