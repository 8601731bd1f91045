#pragma once
// What the sandbox ad networks put on screen, in the overlay scene (core/overlay.h). Game
// thread only: the networks post to the game thread to open and close these.
//  - A full-screen ad: a dark screen with a title, a picture and a close control. While one
//    is up the overlay captures the input, so the game below receives none.
//  - A banner: a strip along the bottom edge; it does not capture input.
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class Label;
class Button;

struct SandboxFullScreenLook {
  std::string title = "Sandbox ad";
  Color accent{0.25f, 0.55f, 0.95f, 1};
  double closableAfterSeconds = 0;  // the close control works from then on
  double countdownSeconds = 0;      // > 0: a video that ends by itself after this long
};

// Drives one full-screen ad in real time (the overlay scene's time).
class SandboxFullScreenAd : public BehaviourOf<SandboxFullScreenAd> {
 public:
  double closableAfterSeconds = 0;
  double countdownSeconds = 0;
  // Called once, with true when a countdown ran to its end and false when closed early.
  std::function<void(bool watchedToEnd)> onFinished;

  // What the close control does. False (and nothing happens) before the ad may be closed.
  bool close();
  bool closable() const { return elapsed_ >= closableAfterSeconds; }
  double elapsedSeconds() const { return elapsed_; }

  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend ObjectRef openSandboxFullScreenAd(const SandboxFullScreenLook&, std::function<void(bool)>);
  void refresh();
  void finish(bool watchedToEnd);

  Ref<Label> status_;
  Ref<Button> closeButton_;
  Ref<Label> closeText_;
  double elapsed_ = 0;
  bool finished_ = false;
};

ObjectRef openSandboxFullScreenAd(const SandboxFullScreenLook& look,
                                  std::function<void(bool watchedToEnd)> onFinished);
// A strip at the bottom of the screen, full width.
ObjectRef openSandboxBanner(const std::string& text);
// Removes an overlay opened above (null or gone: nothing); input capture follows.
void closeSandboxOverlay(ObjectRef overlay);
// Whether a sandbox full-screen ad is up.
bool sandboxFullScreenAdShowing();
// The full-screen ad behaviour of the top-most sandbox ad, or null (tests, the close button).
SandboxFullScreenAd* topSandboxFullScreenAd();

}  // namespace tg
