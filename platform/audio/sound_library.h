#pragma once
// The game's sounds, made in code on first use (the project ships no sound files):
// "click", "clickBack", "denied", "pickBlock", "bubble", "coins", "coinCount", "ticTac",
// "bomb", "fanfare", "buy" and the songs "song1", "song2", "song3".
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tg {

class SoundLibrary {
 public:
  // The clip of that name, made once and then shared; null for an unknown name.
  static AudioClipPtr get(std::string_view name);
  static const std::vector<std::string>& names();
};

}  // namespace tg
