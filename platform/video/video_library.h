#pragma once
// Video clips made in code for the promotion carousel: "blockTower" (a block slides out
// of a small tower), "ballPath" (a ball rolls round a grid, clearing tiles) and
// "colourWaves" (soft moving colour bands). Each loops seamlessly.
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/video_clip.h"

namespace tg {

class VideoLibrary {
 public:
  static constexpr int kFramePixels = 160;
  // Null for an unknown name.
  static VideoClipPtr get(std::string_view name);
  // A clip of its own with no frame made yet (benchmarks, tests); get() keeps one for the run.
  static VideoClipPtr make(std::string_view name);
  static const std::vector<std::string>& names();
};

}  // namespace tg
