/*
 * Plays one song and overlapping one-shots for a game object, timing them by the scene's real
 * clock rather than by the device. Each start is logged, timed and then handed to audioOutput(),
 * whose voice id may be 0 when nothing is heard. Volume and mute changes are pushed to the voices
 * still held, and deactivation, leaving the scene and destruction all end in stopAll().
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tg {

namespace {
// Frame times are sums of floating-point steps: a clip that ends "now" must not look a
// hair short of its end and play one frame longer.
constexpr double kEndToleranceSeconds = 1e-6;
}  // namespace

// Playback fields keep their defaults, so two sources never hold the same voice id.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip_(other.clip_),
      loop_(other.loop_),
      mute_(other.mute_),
      volume_(other.volume_) {}

AudioSource::~AudioSource() { stopAll(); }

double AudioSource::now() const {
  const Scene* s = gameObject().sceneIfAny();
  return s ? s->time().realSeconds : 0;
}

bool AudioSource::canPlay() const {
  // Templates are in no running scene; inactive objects are silent.
  return gameObject().sceneIfAny() && gameObject().activeInHierarchy() && !gameObject().isBeingDestroyed();
}

void AudioSource::log(const AudioClip& clip, bool song) const {
  const Scene* s = gameObject().sceneIfAny();
  AudioLog::instance().record(AudioLogEntry{gameObject().name(), clip.name(), mute_, song,
                                            s ? s->time().realSeconds : 0, s ? s->time().gameSeconds : 0});
}

void AudioSource::pruneEnded() {
  const double t = now();
  std::erase_if(oneShots_, [t](const Voice& v) { return v.endSeconds <= t + kEndToleranceSeconds; });
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || !canPlay()) return;
  // std::clamp would let NaN through, so it becomes 0 first; the shot is still logged and timed.
  if (!std::isfinite(volumeScale)) volumeScale = 0;
  volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
  pruneEnded();
  log(*clip, false);
  Voice v;
  v.scale = volumeScale;
  v.endSeconds = now() + clip->lengthSeconds();
  v.id = audioOutput().start(clip, gain(volumeScale), false);
  // Kept even with id 0, until pruneEnded() drops it after its end time.
  oneShots_.push_back(v);
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (songPlaying_) stop();
  clip_ = std::move(clip);
  if (clip_) audioOutput().prepare(clip_);
}

void AudioSource::play() {
  if (!clip_ || !canPlay()) return;
  // Ends the previous song voice first, as songVoice_ can hold just one.
  stop();
  log(*clip_, true);
  songPlaying_ = true;
  songStartSeconds_ = now();
  songVoice_ = audioOutput().start(clip_, gain(1), loop_);
}

void AudioSource::stop() {
  if (songVoice_) audioOutput().stop(songVoice_);
  songVoice_ = 0;
  songPlaying_ = false;
}

bool AudioSource::isPlaying() const {
  if (!songPlaying_ || !clip_) return false;
  if (loop_) return true;
  // A 2 s clip started at 10 s counts as ended from about 11.999999 s; songPlaying_ itself stays
  // true until stop().
  return now() - songStartSeconds_ < clip_->lengthSeconds() - kEndToleranceSeconds;
}

void AudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // Voices go on at zero gain, so unmuting brings a song back where it now is.
  pruneEnded();
  if (songVoice_) audioOutput().setGain(songVoice_, gain(1));
  for (const Voice& v : oneShots_)
    if (v.id) audioOutput().setGain(v.id, gain(v.scale));
}

void AudioSource::setVolume(float volume) {
  // A non-finite volume leaves the old one in place.
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  pruneEnded();
  // The song has no scale of its own, hence gain(1); one-shots reapply theirs, so volume 0.5 with
  // scale 0.4 gives 0.2.
  if (songVoice_) audioOutput().setGain(songVoice_, gain(1));
  for (const Voice& v : oneShots_)
    if (v.id) audioOutput().setGain(v.id, gain(v.scale));
}

void AudioSource::stopAll() {
  stop();
  for (const Voice& v : oneShots_)
    if (v.id) audioOutput().stop(v.id);
  oneShots_.clear();
}

void AudioSource::onEffectiveActiveChanged(bool active) {
  if (!active) stopAll();
}

void AudioSource::onLeaveScene() { stopAll(); }

}  // namespace tg
