#pragma once
// A source of sound on an object: one-shot clips that overlap each other, and one clip of
// its own (a song) with play / stop / is-playing.
// Sources keep their own time, in the real time of their scene: a clip "plays" for its
// length whether or not a device is open, and a muted source goes on playing silently, so
// isPlaying() still tells when a song has ended. Every start is written to the AudioLog.
// A source stops everything when its object is deactivated or destroyed, and plays nothing
// while inactive.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/component.h"

namespace tg {

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  // A copy takes the settings and the clip, not what is playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  // Plays `clip` once over whatever is playing, at volume() x `volumeScale`.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);

  const AudioClipPtr& clip() const { return clip_; }
  // Sets the source's own clip; a different clip stops the one playing.
  void setClip(AudioClipPtr clip);
  // Starts the source's clip from its beginning (again, if it was playing).
  void play();
  void stop();
  bool isPlaying() const;
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  bool mute() const { return mute_; }
  void setMute(bool mute);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]

  void onEffectiveActiveChanged(bool active) override;
  void onLeaveScene() override;

 private:
  struct Voice {
    VoiceId id = 0;
    double endSeconds = 0;
    float scale = 1;
  };
  double now() const;
  bool canPlay() const;
  void log(const AudioClip& clip, bool song) const;
  float gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void pruneEnded();
  void stopAll();

  AudioClipPtr clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;

  bool songPlaying_ = false;
  double songStartSeconds_ = 0;
  VoiceId songVoice_ = 0;
  std::vector<Voice> oneShots_;
};

}  // namespace tg
