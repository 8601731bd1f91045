#pragma once
// A short animated picture made in code: a frame count, a rate and a function that draws
// frame i. Frames are drawn once, on first use or when asked ahead of it, and then shared
// (do not change their pixels). Safe from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/image_data.h"

namespace tg {

class VideoClip {
 public:
  using FrameMaker = std::function<Picture(int frame)>;

  // A frame count below 1 is taken as 1; a rate that is not positive as 1 frame a second.
  VideoClip(std::string name, int frameCount, double framesPerSecond, FrameMaker makeFrame);

  const std::string& name() const { return name_; }
  int frameCount() const { return frameCount_; }
  double framesPerSecond() const { return fps_; }
  double lengthSeconds() const { return frameCount_ / fps_; }
  // Frame `i` wrapped into the clip's range; null when the maker gave nothing.
  Picture frame(int i) const;
  // Makes frame `i` now unless it is made, so that showing it later costs nothing.
  void makeAhead(int i) const;

 private:
  const Picture& madeLocked(int i) const;  // with mutex_ held

  std::string name_;
  int frameCount_;
  double fps_;
  FrameMaker make_;
  mutable std::mutex mutex_;
  mutable std::vector<Picture> frames_;
  mutable std::vector<bool> made_;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace tg
