#pragma once
// A sound: mono samples in [-1, 1] at 44100 Hz, with a name for logs and tests. Clips are
// immutable once made and shared between the sources that play them.
#include <memory>
#include <string>
#include <vector>

namespace tg {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}
  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  double lengthSeconds() const { return double(samples_.size()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace tg
