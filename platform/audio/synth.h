#pragma once
// Small building blocks for sounds made in code: a buffer of mono samples at 44100 Hz into
// which notes, sweeps and noise bursts are mixed, then finished (limited to a peak, with
// short fades so nothing clicks).
#include <cstdint>
#include <vector>

namespace tg::synth {

enum class Wave : uint8_t { Sine, Triangle, SoftSquare };

struct Note {
  double startSeconds = 0;
  double lengthSeconds = 0.2;
  double hertz = 440;
  double endHertz = 0;      // > 0: glides to this pitch over the note
  float gain = 0.5f;
  Wave wave = Wave::Sine;
  double attackSeconds = 0.005;
  double decayPerSecond = 6;  // exponential fall after the attack; 0 holds, then releases
  double releaseSeconds = 0.02;
  double vibratoHertz = 0;
  double vibratoDepth = 0;  // fraction of the pitch
  float overtone = 0;       // gain of the octave above, relative to the note
};

struct Noise {
  double startSeconds = 0;
  double lengthSeconds = 0.1;
  float gain = 0.3f;
  double decayPerSecond = 20;
  float smoothing = 0.5f;  // 0 bright hiss .. 0.99 dull rumble (a one-pole low-pass)
  uint32_t seed = 1;
};

class Buffer {
 public:
  explicit Buffer(double lengthSeconds);
  // The length in seconds of what a buffer of `lengthSeconds` finishes as (whole samples).
  static double lengthOf(double lengthSeconds);
  void add(const Note& n);
  void add(const Noise& n);
  // Scales to `peak` (never up by more than needed) and fades both ends over a few ms.
  std::vector<float> finish(float peak);
  std::vector<float>& samples() { return samples_; }

 private:
  std::vector<float> samples_;
};

// The frequency of a note by its MIDI number (69 = A4 = 440 Hz).
double midiHertz(int midi);

}  // namespace tg::synth
