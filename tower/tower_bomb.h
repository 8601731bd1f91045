#pragma once
// The bomb beside the tower in a Boom match, as the player sees it: its fuse burns down over
// the last seconds before the blast (while the warning ticks), and when it goes off there is
// a flash and a shower of sparks where it stood, and the bomb is gone. A new match, or a
// rebuilt tower, puts it back whole. Shapes only; the blast itself is the controller's.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class gameController;

class towerBomb : public BehaviourOf<towerBomb> {
 public:
  // Set by the scene: the parts hidden by the blast, the fuse (burning down from its top,
  // along its local y), the spark riding on the fuse's top, and the flash (hidden until the
  // blast, then growing and fading).
  ObjectRef body, cap, fuse, spark, flash;
  Color sparksColor{1, 0.62f, 0.15f, 1};
  double flashRealSeconds = 0.45;
  float flashGrowth = 5;  // times its own size at the end of the flash

  void onFirstFrame() override;
  void onLateFrame() override;

  bool blown() const { return blown_; }
  // The share of the fuse left, 1 until the warning, 0 at the blast.
  float fuseLeft() const { return fuseLeft_; }

 private:
  const gameController* controller();
  void putBack();
  void setFuse(float left);
  void blow();
  Ref<gameController> controller_;
  uint64_t serial_ = 0;
  bool armedSeen_ = false, blown_ = false;
  float fuseLeft_ = 1;
  double blownAtReal_ = 0;
  Vec3 fuseScale_{1, 1, 1}, fuseAt_{0, 0, 0}, sparkAt_{0, 0, 0}, flashScale_{1, 1, 1};
};

}  // namespace tg
