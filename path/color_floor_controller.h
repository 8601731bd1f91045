#pragma once
// On every colour tile: when the ball touches it, it plays the next bubble sound of the
// slide, bursts in its colour, completes the level when it is the last tile, and goes.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class controls;

class colorFloorController : public BehaviourOf<colorFloorController> {
 public:
  ObjectRef colorEffect;                   // the burst template
  std::vector<AudioClipPtr> soundsBubbles; // played in order within one slide
  Ref<controls> controles;

  void onFirstFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("colorEffect", colorEffect).fromScene("soundsBubbles", soundsBubbles).foundAtStart("controles", controles);
  }
  void onContactBegin(GameObject& other) override;

 private:
  void findControls();
};

}  // namespace tg
