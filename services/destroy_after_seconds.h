#pragma once
// Removes its own object, with all it carries, `delayTime` game seconds after its first frame.
#include "platform/core/behaviour.h"

namespace tg {

class destroyAfterSeconds : public BehaviourOf<destroyAfterSeconds> {
 public:
  float delayTime = 1;  // seconds of game time

  void onFirstFrame() override;

 private:
  Sequence removeLater();
};

}  // namespace tg
