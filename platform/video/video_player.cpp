#include "platform/video/video_player.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"

namespace tg {

void VideoPlayer::setClip(VideoClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  seconds_ = 0;
  frame_ = 0;
  show();
}

Image* VideoPlayer::target() const {
  if (Image* t = target_.get()) return t;
  return gameObject().get<Image>();
}

void VideoPlayer::onFrame() {
  if (!clip_) return;
  // Wrapped to the clip's length so the clock never grows without bound.
  seconds_ = std::fmod(seconds_ + time().realFrameSeconds, clip_->lengthSeconds());
  const int was = frame_;
  frame_ = int(seconds_ * clip_->framesPerSecond()) % clip_->frameCount();
  show();
  // Nothing new shown, so most likely nothing to draw: the next frame is made now rather
  // than in the frame that shows it.
  if (frame_ == was) clip_->makeAhead(frame_ + 1);
}

void VideoPlayer::show() {
  Image* image = target();
  if (!image) return;
  if (!clip_) {
    image->setPicture(nullptr);
    return;
  }
  image->setPicture(clip_->frame(frame_));
}

void VideoPlayer::remapReferences(const CopyMap& map) {
  // A target inside the copied hierarchy becomes the copy's image.
  if (!target_.object()) return;
  const ObjectRef to = map.remap(target_.object());
  if (to == target_.object()) return;
  GameObject* o = to.get();
  target_ = Ref<Image>(o ? o->get<Image>() : nullptr);
}

}  // namespace tg
