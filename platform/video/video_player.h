#pragma once
// Plays a video clip into an image, looping, in real time (a paused game still shows its
// promotion videos moving). Whatever clip it is given plays from its first frame; giving
// the clip it already plays changes nothing. While its object is inactive it stands still.
// Without a target it shows the clip in the Image on its own object. On a frame that shows
// nothing new it has the clip make the next frame, so a frame that shows one seldom waits for it.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"
#include "platform/ui/ui_elements.h"
#include "platform/video/video_clip.h"

namespace tg {

class VideoPlayer : public BehaviourOf<VideoPlayer> {
 public:
  const VideoClipPtr& clip() const { return clip_; }
  void setClip(VideoClipPtr clip);
  Image* target() const;
  void setTarget(Image* image) { target_ = Ref<Image>(image); }
  // The frame shown now, and the clip time it belongs to.
  int currentFrame() const { return frame_; }
  double playSeconds() const { return seconds_; }

  void onActivated() override { show(); }
  void onFrame() override;
  void remapReferences(const CopyMap& map) override;

 private:
  void show();

  VideoClipPtr clip_;
  Ref<Image> target_;
  double seconds_ = 0;
  int frame_ = 0;
};

}  // namespace tg
