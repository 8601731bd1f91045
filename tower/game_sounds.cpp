// Background songs in turn, and the sound effects behind the "Sound_SFX" switch.
#include "platform/audio/audio_source.h"
#include "platform/core/platform_services.h"
#include "tower/game_controller.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"

namespace tg {

// Keeps music going by polling each frame: when the source falls silent, the next clip starts.
// Effects take a separate path, where the audio methods pass their clip to PlayAudio and its
// preference check.
void gameController::CheckSong() {
  AudioSource* songs = songsPlayer.get();
  if (soundSongs.empty() || !songs || songs->isPlaying()) return;
  songIndex += 1;
  // songIndex starts at -1, so the first song is 0; with three songs, 3 wraps to 0.
  if (songIndex >= int32_t(soundSongs.size()) || songIndex < 0) songIndex = 0;
  songs->setClip(soundSongs[size_t(songIndex)]);
  songs->play();
}

void gameController::PlayAudio(const AudioClipPtr& clip) {
  // Read on every call, so a changed switch counts from the next sound; any value but 1 is silent.
  if (prefs().getInt(keys::kSoundEffects) != 1) return;
  if (AudioSource* source = effects_.get(); source && clip) source->playOneShot(clip);
}

AudioSource* gameController::effectsSource() const { return effects_.get(); }

void gameController::audioClick() { PlayAudio(soundClick); }
void gameController::audioClickBack() { PlayAudio(soundClickBack); }
void gameController::audioClickDenied() { PlayAudio(soundClickDenied); }
void gameController::audioPickBlock() { PlayAudio(soundPickBlock); }
void gameController::audioBuy() { PlayAudio(soundBuy); }
void gameController::audioCoinCount() { PlayAudio(soundCoinCount); }

}  // namespace tg
