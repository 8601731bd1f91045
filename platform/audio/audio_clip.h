#pragma once
// A sound: mono samples in [-1, 1] at 44100 Hz, with a name for logs and tests. Clips are
// immutable once made and shared between the sources that play them. A clip may be given a
// recipe and its length instead of samples: it is then made on the first use of its samples
// (from any thread, once; a second thread asking meanwhile waits for the first), so a scene
// that only refers to its long songs, or only times them (a run without a sound device),
// never waits for them.
#include <atomic>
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

  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)), made_(true) {
    std::call_once(once_, [] {});
  }
  // `lengthSeconds`: what the recipe makes, known before it is made.
  AudioClip(std::string name, Recipe recipe, double lengthSeconds)
      : name_(std::move(name)), recipe_(std::move(recipe)), lengthSeconds_(lengthSeconds) {}

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const {
    std::call_once(once_, [this] {
      if (recipe_) samples_ = recipe_();
      recipe_ = nullptr;
      made_.store(true, std::memory_order_release);
    });
    return samples_;
  }
  // Whether the samples exist already (asking for them then never waits).
  bool made() const { return made_.load(std::memory_order_acquire); }
  double lengthSeconds() const {
    return lengthSeconds_ >= 0 ? lengthSeconds_ : double(samples().size()) / kSampleRate;
  }

 private:
  std::string name_;
  mutable std::once_flag once_;
  mutable std::vector<float> samples_;
  mutable Recipe recipe_;
  mutable std::atomic<bool> made_{false};
  double lengthSeconds_ = -1;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

// A clip made from its recipe when its samples are first needed.
inline AudioClipPtr makeAudioClipOnFirstUse(std::string name, AudioClip::Recipe recipe, double lengthSeconds) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(recipe), lengthSeconds);
}

}  // namespace tg
