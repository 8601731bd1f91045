#pragma once
// Where played sounds are heard. Without a device (headless runs, tests, a machine without
// sound) the output is silent; sources keep their own timing either way, so what "is
// playing" does not depend on whether anything is heard.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace tg {

using VoiceId = uint64_t;  // 0: no voice

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts hearing `clip` at `gain` (0..1); 0 when it cannot be heard (no free channel). A
  // long clip not yet ready for the device starts as soon as it is (made and converted off
  // the game thread), a moment later; the voice can be changed or stopped meanwhile.
  virtual VoiceId start(const AudioClipPtr& clip, float gain, bool loop) = 0;
  // Gets a clip ready for the device ahead of its first start, off the game thread.
  virtual void prepare(const AudioClipPtr&) {}
  // Starts the voices whose clips got ready (the game thread, posted by the preparing thread).
  virtual void startReadyVoices() {}
  virtual void setGain(VoiceId voice, float gain) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool hasDevice() const = 0;
};

// The current output: silent until openAudioDevice() succeeded.
AudioOutput& audioOutput();
// Opens the sound device through SDL_mixer (for a windowed run). False, staying silent,
// when no device can be opened. Calling it again while open does nothing.
bool openAudioDevice();
// Stops every voice and closes the device; the output is silent again.
void closeAudioDevice();

// While one lives, audioOutput() is the silent output even with a device open: for a scene
// run beside the one on screen only to draw a picture of it.
class AudioSilence {
 public:
  AudioSilence();
  ~AudioSilence();
  AudioSilence(const AudioSilence&) = delete;
  AudioSilence& operator=(const AudioSilence&) = delete;
};

}  // namespace tg
