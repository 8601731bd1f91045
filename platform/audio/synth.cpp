#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace tg::synth {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The songs alone are millions of samples: a library sine for each would make the tower
// scene's start-up wait a quarter of a second. A table with linear steps is within 1e-6 of it.
constexpr int kSineSteps = 4096;

const std::vector<float>& sineTable() {
  // Never destroyed: a clip may still be being made on a worker thread while the program exits.
  static const std::vector<float>* table = [] {
    auto* t = new std::vector<float>(kSineSteps + 1);
    for (int i = 0; i <= kSineSteps; ++i) (*t)[size_t(i)] = float(std::sin(kTwoPi * i / kSineSteps));
    return t;
  }();
  return *table;
}

float sineCycles(double phase) {  // sin(2 pi phase)
  static const std::vector<float>& table = sineTable();
  const double x = (phase - std::floor(phase)) * kSineSteps;
  const size_t i = std::min(size_t(x), size_t(kSineSteps - 1));
  const float f = float(x - double(i));
  return table[i] + (table[i + 1] - table[i]) * f;
}

float waveAt(Wave w, double phase) {  // phase in cycles
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return sineCycles(p);
    case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::SoftSquare:
      // The first three odd harmonics: hollow, without a square wave's buzz.
      return (sineCycles(p) + sineCycles(3 * p) / 3 + sineCycles(5 * p) / 5) * 0.8f;
  }
  return 0;
}

size_t index(double seconds) { return size_t(std::max(0.0, seconds) * kRate); }

}  // namespace

double midiHertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Buffer::Buffer(double lengthSeconds) : samples_(index(lengthSeconds), 0.0f) {}

double Buffer::lengthOf(double lengthSeconds) { return double(index(lengthSeconds)) / kRate; }

void Buffer::add(const Note& n) {
  const size_t first = index(n.startSeconds);
  const size_t count = index(n.lengthSeconds);
  // Pitch glide and decay advance by a constant factor per sample.
  const double glide = n.endHertz > 0 && count > 0 ? std::pow(n.endHertz / n.hertz, 1.0 / double(count)) : 1.0;
  const double fall = std::exp(-n.decayPerSecond / kRate);
  double hz = n.hertz, decay = 1, phase = 0, phase2 = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = double(i) / kRate;
    double f = hz;
    if (n.vibratoDepth > 0) f *= 1 + n.vibratoDepth * double(sineCycles(n.vibratoHertz * t));
    hz *= glide;
    phase += f / kRate;
    phase2 += 2 * f / kRate;
    double env;
    if (t < n.attackSeconds) {
      env = t / n.attackSeconds;
    } else {
      env = decay;
      decay *= fall;
    }
    const double left = n.lengthSeconds - t;
    if (left < n.releaseSeconds) env *= std::max(0.0, left / n.releaseSeconds);
    float v = waveAt(n.wave, phase);
    if (n.overtone != 0) v += n.overtone * waveAt(Wave::Sine, phase2);
    samples_[first + i] += float(env) * n.gain * v;
  }
}

void Buffer::add(const Noise& n) {
  const size_t first = index(n.startSeconds);
  const size_t count = index(n.lengthSeconds);
  uint32_t state = n.seed ? n.seed : 1;
  const double fall = std::exp(-n.decayPerSecond / kRate);
  double decay = 1;
  float low = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    state = state * 1664525u + 1013904223u;  // a fixed sequence, so clips are the same every run
    const float white = float(state >> 8) / float(1u << 24) * 2 - 1;
    low = n.smoothing * low + (1 - n.smoothing) * white;
    const double t = double(i) / kRate;
    const double env = decay * std::min(1.0, t / 0.002);
    decay *= fall;
    samples_[first + i] += float(env) * n.gain * low;
  }
}

std::vector<float> Buffer::finish(float peak) {
  float top = 0;
  for (float s : samples_) top = std::max(top, std::fabs(s));
  if (top > 0) {
    const float k = peak / top;
    for (float& s : samples_) s *= k;
  }
  const size_t fade = std::min(samples_.size() / 2, index(0.004));
  for (size_t i = 0; i < fade; ++i) {
    const float g = float(i) / float(fade);
    samples_[i] *= g;
    samples_[samples_.size() - 1 - i] *= g;
  }
  return std::move(samples_);
}

}  // namespace tg::synth
