#pragma once
// A sound: mono samples in [-1, 1] at 44100 Hz, with a name for logs and tests. Clips are
// immutable once made and shared between the sources that play them. A clip may be given a
// recipe instead of samples: it is then made on the first use of its samples (from any thread,
// once), so a scene that only refers to its long songs does not wait for them at start-up.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tg {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Recipe = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}
  AudioClip(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const {
    std::call_once(made_, [this] {
      if (recipe_) samples_ = recipe_();
      recipe_ = nullptr;
    });
    return samples_;
  }
  double lengthSeconds() const { return double(samples().size()) / kSampleRate; }

 private:
  std::string name_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
  mutable Recipe recipe_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

// A clip made from its recipe when first played.
inline AudioClipPtr makeAudioClipOnFirstUse(std::string name, AudioClip::Recipe recipe) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(recipe));
}

}  // namespace tg
