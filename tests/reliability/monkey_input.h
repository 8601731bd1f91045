#pragma once
// A monkey at the screen: seeded random taps, drags, pinches, mouse clicks and
// wheel turns, key presses, and clicks on the controls that are visible right
// now. The same seed and the same targets give the same events.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/input_source.h"
#include "platform/core/math.h"
#include "platform/sys/random.h"

namespace tg::test {

struct MonkeyTarget {
  std::string name;  // the control's object, for the report
  Vec2 min;          // its screen rectangle, drawable pixels
  Vec2 max;
};

struct MonkeySettings {
  Vec2 screenPixels{1080, 1920};
  int actionPercent = 30;       // frames that start something new
  int controlPercent = 40;      // of those: a click on a visible control
  int outsidePercent = 3;       // of the free gestures: one that starts off the screen
  int longestGestureFrames = 40;
};

class MonkeyInput final : public InputSource {
 public:
  MonkeyInput(uint64_t seed, MonkeySettings settings = {});
  // Asked each frame for what can be clicked now.
  std::function<std::vector<MonkeyTarget>()> targets;
  // Asked for where things that can be picked up are on the screen (a long press starts at
  // one of them half the time).
  std::function<std::vector<Vec2>()> pickPoints;

  std::vector<InputEvent> poll(double realSeconds) override;

  // Names of the controls clicked so far, each once, in first-click order.
  const std::vector<std::string>& clickedControls() const { return clicked_; }
  long long gestures() const { return gestures_; }

 private:
  struct Finger {
    int64_t id;
    Vec2 position;
    Vec2 step;       // movement per frame
    int framesLeft;  // then it lifts
    int holdFrames;  // still at first (a long press), then it moves
  };
  void start(std::vector<InputEvent>& out);
  void startControlClick(std::vector<InputEvent>& out);
  void startFinger(std::vector<InputEvent>& out, Vec2 at, Vec2 step, int frames, int holdFrames = 0);
  Vec2 anywhere();
  Vec2 offScreen();

  Random random_;
  MonkeySettings settings_;
  std::vector<Finger> fingers_;
  int64_t nextFingerId_ = 1;
  bool mouseHeld_ = false;
  int mouseFramesLeft_ = 0;
  Vec2 mouseAt_{0, 0};
  Vec2 mouseStep_{0, 0};
  std::vector<std::pair<Key, int>> keysHeld_;  // key, frames left
  std::vector<std::string> clicked_;
  long long gestures_ = 0;
};

}  // namespace tg::test
