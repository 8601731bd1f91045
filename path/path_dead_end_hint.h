#pragma once
// Says when a level has become a dead end. Some slides of a generated level lead where a
// colour tile left can never be reached again; then only a retry (or a skip) leads on. Once
// the ball has come to rest in such a place this shows the hint and pulses the retry control,
// until the tiles come back (a retry) or the level ends.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class mapGenerator;
class controls;
class scaleZoom;

class PathDeadEndHint : public BehaviourOf<PathDeadEndHint> {
 public:
  Ref<mapGenerator> generator;
  Ref<controls> input;
  ObjectRef hint;             // shown during a dead end
  Ref<scaleZoom> retryPulse;  // a one-shot pulse on the retry control, started again and again
  // The ball at rest this long (game time) before its place is judged: the contacts of the
  // last tiles it passed come in the physics ticks after it stops.
  double settleSeconds = 0.3;
  double pulseEverySeconds = 1.2;

  void onFirstFrame() override;
  void onFrame() override;
  bool deadEnd() const { return deadEnd_; }

 private:
  void show(bool on);
  bool judge() const;

  bool deadEnd_ = false;
  bool judged_ = false;       // this rest of the ball has been judged
  uint32_t layouts_ = 0;      // the generator's tile layouts when last seen
  double restingSince_ = -1;  // game seconds; -1 while the ball is not at rest
  double lastPulse_ = -1e9;
};

}  // namespace tg
