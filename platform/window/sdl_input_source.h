#pragma once
// The window's input: SDL events turned into raw input events in drawable pixels with the
// origin at the bottom left. Real touches come from SDL's finger events and the mouse from
// its mouse events; SDL's own translations between the two are switched off and ignored, so
// one finger never counts twice. Window state events go to the window.
#include <vector>

#include "platform/core/input_source.h"

union SDL_Event;

namespace tg {

class SdlWindow;

class SdlInputSource final : public InputSource {
 public:
  explicit SdlInputSource(SdlWindow& window);
  // Events since the last call (pumping the queue first).
  std::vector<InputEvent> poll(double realSeconds) override;
  // Reads the queue into the pending events without handing them out (while the window is
  // hidden, so that its state and a quit are still seen).
  void pump();
  bool quitSeen() const { return quitSeen_; }
  // How many input events the last poll() handed out.
  size_t eventsInLastPoll() const { return lastPollCount_; }
  // Drops pending pointer and key input (after a pause), keeping a quit.
  void dropPendingInput();
  // While the window is hidden or minimised: sleeps, with an eye on the window's state, until
  // it shows again, a quit is seen or `stop` says so; input that arrives meanwhile is dropped.
  void waitWhileHidden(bool (*stop)() = nullptr);
  // Waits up to `milliseconds`, returning early when an event arrives (an idle frame's wait).
  static void waitForEvent(int milliseconds);

  // One SDL event as raw input, if it is input we use. Public for tests.
  static bool translate(const SDL_Event& e, Vec2 drawable, Vec2 pixelsPerUnit, InputEvent& out);

 private:
  SdlWindow& window_;
  std::vector<InputEvent> pending_;
  bool quitSeen_ = false;
  size_t lastPollCount_ = 0;
};

// Switches off SDL's touch-to-mouse and mouse-to-touch translations; call before the window
// opens.
void disableSdlPointerTranslation();

}  // namespace tg
