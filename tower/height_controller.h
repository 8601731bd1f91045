#pragma once
// The vertical height slider of the game screen. While it is held, the finger's height
// within the slider gives `power` from 0 (top) to 1 (bottom) and the camera rig's
// percentHeight is set to `power` every frame. The cue (knob) shows the rig's percentHeight
// at every frame, whoever set it (the slider, a vertical slide on the screen, the keys, the
// computer's turn), and travels the whole track: at 0 its top meets the track's top, at 1
// its bottom the track's bottom. Lengths are measured in the interface's reference units,
// so the ends reach the tower's top and bottom at every window size. The slider lets go
// when it is deactivated.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tg {

class RectTransform;

class heightController : public BehaviourOf<heightController> {
 public:
  ObjectRef cueTransform;  // the cue (knob), a child with a RectTransform
  int32_t PowerAlpha = 100;  // a scene setting that nothing reads

  void onFirstFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.fromScene("cueTransform", cueTransform); }
  void onTouchDown() override { mouseDown_ = true; }
  void onTouchUp() override { mouseDown_ = false; }
  void onDeactivated() override { mouseDown_ = false; }
  void onFrame() override;

  bool held() const { return mouseDown_; }
  float power() const { return power_; }

 private:
  bool mouseDown_ = false;
  float power_ = 0;
  // The cue as it stood at the first frame; recorded, read by nothing.
  float cueMax_ = 0;
  float cueMin_ = 0;
  Vec3 cueOriginalPos_{0, 0, 0};
};

}  // namespace tg
