#pragma once
// The SDL_mixer output: every voice a mixer channel; clips are converted once to the
// device's 16-bit stereo and kept while the device is open.
#include <memory>

#include "platform/audio/audio_output.h"

namespace tg {

// Null when the device cannot be opened.
std::unique_ptr<AudioOutput> openMixerAudioOutput();

}  // namespace tg
