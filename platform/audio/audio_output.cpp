/*
 * Routes sound to the opened mixer device, or to a silent output while there is no device or an
 * AudioSilence lives. Callers ask audioOutput() afresh for each call, since the answer can change.
 */
#include "platform/audio/audio_output.h"

#include <memory>

#include "platform/audio/mixer_audio_output.h"

namespace tg {

namespace {

class SilentAudioOutput final : public AudioOutput {
 public:
  VoiceId start(const AudioClipPtr&, float, bool) override { return 0; }
  void setGain(VoiceId, float) override {}
  void stop(VoiceId) override {}
  bool hasDevice() const override { return false; }
};

struct OutputState {
  SilentAudioOutput silent;
  std::unique_ptr<AudioOutput> device;
  int silences = 0;
};
OutputState& state() {
  // Never destroyed: sources in scenes that outlive main (the overlay) still stop their
  // voices at exit.
  static auto* s = new OutputState;
  return *s;
}

}  // namespace

AudioOutput& audioOutput() {
  OutputState& s = state();
  return s.device && s.silences == 0 ? *s.device : static_cast<AudioOutput&>(s.silent);
}

bool openAudioDevice() {
  OutputState& s = state();
  if (!s.device) s.device = openMixerAudioOutput();
  return s.device != nullptr;
}

void closeAudioDevice() { state().device.reset(); }

// A count rather than a flag, so silences may overlap: with two alive, ending one leaves 1 and the
// output stays silent.
AudioSilence::AudioSilence() { ++state().silences; }
AudioSilence::~AudioSilence() { --state().silences; }

}  // namespace tg
