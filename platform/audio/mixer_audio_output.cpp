#include "platform/audio/mixer_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/platform_services.h"
#include "platform/sys/settings.h"

namespace tg {

namespace {

constexpr int kChannels = 32;

// The sound libraries report their search for a device (no sound card, no sound server) on
// standard error. That is noise in a player's terminal, so it goes nowhere unless the setting
// soundLibraryMessages asks for it.
bool soundLibraryMessagesWanted() {
  const Settings* s = platform().settings;
  return s && s->soundLibraryMessages;
}

// Standard error points at /dev/null while this lives.
class MutedStandardError {
 public:
  MutedStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~MutedStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  MutedStandardError(const MutedStandardError&) = delete;
  MutedStandardError& operator=(const MutedStandardError&) = delete;

 private:
  int saved_ = -1;
};

#if defined(__EMSCRIPTEN__)
// A page has no ALSA, and loading a library there stops the program.
void muteAlsaLater() {}
#else
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA also reports later trouble (a device that goes away) through its own error hook; it is
// loaded by SDL at run time, so it is reached the same way, and only when already loaded.
void muteAlsaLater() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaMessage);
  dlclose(alsa);  // SDL keeps its own reference
}
#endif

class MixerAudioOutput final : public AudioOutput {
 public:
  ~MixerAudioOutput() override {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open() {
    if (soundLibraryMessagesWanted()) return openDevice();
    bool opened = false;
    {
      MutedStandardError quiet;
      opened = openDevice();
      muteAlsaLater();
    }
    return opened;
  }

  bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    opened_ = true;
    return true;
  }

  VoiceId start(const AudioClipPtr& clip, float gain, bool loop) override {
    if (!clip || clip->samples().empty()) return 0;
    std::lock_guard lock(mutex_);
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    Mix_Volume(channel, volume(gain));
    const VoiceId id = (++serial_ << 8) | VoiceId(channel);
    owner_[size_t(channel)] = id;
    return id;
  }

  void setGain(VoiceId voice, float gain) override {
    std::lock_guard lock(mutex_);
    if (const int c = channelOf(voice); c >= 0) Mix_Volume(c, volume(gain));
  }

  void stop(VoiceId voice) override {
    std::lock_guard lock(mutex_);
    if (const int c = channelOf(voice); c >= 0) {
      Mix_HaltChannel(c);
      owner_[size_t(c)] = 0;
    }
  }

  bool hasDevice() const override { return true; }

 private:
  struct Converted {
    AudioClipPtr keepAlive;  // the key stays valid while the chunk exists
    std::vector<int16_t> frames;
    Mix_Chunk* chunk = nullptr;
  };

  static int volume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

  // The channel still playing `voice`, or -1 once another voice took it over.
  int channelOf(VoiceId voice) const {
    if (!voice) return -1;
    const int c = int(voice & 0xFF);
    return c < kChannels && owner_[size_t(c)] == voice ? c : -1;
  }

  Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Converted c;
    c.keepAlive = clip;
    c.frames.reserve(clip->samples().size() * 2);
    for (float s : clip->samples()) {
      const auto v = int16_t(std::lround(std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f) * 32767.0f));
      c.frames.push_back(v);
      c.frames.push_back(v);
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()), Uint32(c.frames.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
  }

  bool opened_ = false;
  std::mutex mutex_;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::vector<VoiceId> owner_;
  // Shared by every device opened in the process, so a voice of a closed device never
  // names one of the next.
  static inline VoiceId serial_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> openMixerAudioOutput() {
  auto out = std::make_unique<MixerAudioOutput>();
  if (!out->open()) return nullptr;
  return out;
}

}  // namespace tg
