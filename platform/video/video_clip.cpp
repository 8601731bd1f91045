/*
 * Frames are drawn on demand and kept: both entry points lock and go through madeLocked(), so a
 * second thread waits for a frame instead of drawing it twice.
 */
#include "platform/video/video_clip.h"

#include <cmath>

namespace tg {

VideoClip::VideoClip(std::string name, int frameCount, double framesPerSecond, FrameMaker makeFrame)
    : name_(std::move(name)),
      frameCount_(frameCount < 1 ? 1 : frameCount),
      fps_(std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 1),
      make_(std::move(makeFrame)),
      frames_(size_t(frameCount_)),
      made_(size_t(frameCount_), false) {}

Picture VideoClip::frame(int i) const {
  std::lock_guard lock(mutex_);
  return madeLocked(i);
}

void VideoClip::makeAhead(int i) const {
  std::lock_guard lock(mutex_);
  madeLocked(i);
}

const Picture& VideoClip::madeLocked(int i) const {
  // With 24 frames, 24 wraps to 0; -1 stays -1 under % and becomes 23 below.
  i %= frameCount_;
  if (i < 0) i += frameCount_;
  const auto k = size_t(i);
  if (!made_[k]) {
    // Marks a null result as made too, so the maker is not asked again.
    made_[k] = true;
    if (make_) frames_[k] = make_(i);
  }
  return frames_[k];
}

}  // namespace tg
