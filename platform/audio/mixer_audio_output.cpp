#include "platform/audio/mixer_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/game_thread_queue.h"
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

// Clips in the device's 16-bit stereo, ready to be played.
using Frames = std::vector<int16_t>;

Frames convert(const AudioClip& clip) {
  Frames frames;
  frames.reserve(clip.samples().size() * 2);
  for (float s : clip.samples()) {
    const auto v = int16_t(std::lround(std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f) * 32767.0f));
    frames.push_back(v);
    frames.push_back(v);
  }
  return frames;
}

// Clips at least this long are made and converted on the preparing thread; shorter ones
// (a click, a bubble) take well under a millisecond and are played at once.
constexpr double kPreparedFromSeconds = 1.0;
#ifdef __EMSCRIPTEN__
// A page has one thread: there clips are made when first played, as they always were.
constexpr bool kPrepareOnAThread = false;
#else
constexpr bool kPrepareOnAThread = true;
#endif

// Clips made ahead of their first start begin this long after they were asked for, so they
// do not compete with a scene's start-up.
constexpr std::chrono::seconds kAheadAfter{2};

// The thread that makes long clips and converts them, at a low priority, and what it has
// finished. Shared with the device, so that a clip still being made when the device closes
// (or the program ends) finishes on its own without touching the device.
struct Preparer {
  using Clock = std::chrono::steady_clock;
  struct Job {
    AudioClipPtr clip;
    Clock::time_point notBefore;  // clips made ahead wait a little, clear of the start-up
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::unordered_set<const AudioClip*> queued;
  std::vector<std::pair<AudioClipPtr, Frames>> done;
  bool stopping = false;

  static void run(std::shared_ptr<Preparer> self) {
#ifndef __EMSCRIPTEN__
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);  // behind the game and the drawing
#endif
    std::unique_lock lock(self->mutex);
    for (;;) {
      self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
      if (self->stopping) return;
      const Clock::time_point due = self->queue.front().notBefore;
      if (Clock::now() < due) {
        self->wake.wait_until(lock, due);
        continue;
      }
      AudioClipPtr clip = self->queue.front().clip;
      self->queue.pop_front();
      lock.unlock();
      Frames frames = convert(*clip);
      lock.lock();
      if (self->stopping) return;
      self->done.emplace_back(std::move(clip), std::move(frames));
      postToGameThread([] { audioOutput().startReadyVoices(); });
    }
  }
};

class MixerAudioOutput final : public AudioOutput {
 public:
  ~MixerAudioOutput() override {
    if (preparer_) {
      std::lock_guard lock(preparer_->mutex);
      preparer_->stopping = true;
      preparer_->wake.notify_all();
    }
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
    if (kPrepareOnAThread) {
      preparer_ = std::make_shared<Preparer>();
      std::thread(Preparer::run, preparer_).detach();
    }
    return true;
  }

  VoiceId start(const AudioClipPtr& clip, float gain, bool loop) override {
    if (!clip) return 0;
    std::lock_guard lock(mutex_);
    takeFinished();
    if (!chunks_.count(clip.get()) && needsPreparing(*clip)) {
      // Not ready: it starts when the preparing thread is done with it.
      queue(clip, true);
      const VoiceId id = ++serial_;
      waiting_.push_back(Waiting{id, clip, gain, loop});
      return id;
    }
    return play(++serial_, clip, gain, loop);
  }

  void prepare(const AudioClipPtr& clip) override {
    if (!clip || !needsPreparing(*clip)) return;
    std::lock_guard lock(mutex_);
    if (!chunks_.count(clip.get())) queue(clip, false);
  }

  void startReadyVoices() override {
    std::lock_guard lock(mutex_);
    takeFinished();
    std::vector<Waiting> still;
    for (const Waiting& w : waiting_) {
      if (!chunks_.count(w.clip.get())) {
        still.push_back(w);
        continue;
      }
      play(w.id, w.clip, w.gain, w.loop);
    }
    waiting_.swap(still);
  }

  void setGain(VoiceId voice, float gain) override {
    std::lock_guard lock(mutex_);
    for (Waiting& w : waiting_)
      if (w.id == voice) w.gain = gain;
    if (const int c = channelOf(voice); c >= 0) Mix_Volume(c, volume(gain));
  }

  void stop(VoiceId voice) override {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [&](const Waiting& w) { return w.id == voice; });
    if (const int c = channelOf(voice); c >= 0) {
      Mix_HaltChannel(c);
      owner_[size_t(c)] = 0;
    }
    channels_.erase(voice);
  }

  bool hasDevice() const override { return true; }

 private:
  struct Converted {
    AudioClipPtr keepAlive;  // the key stays valid while the chunk exists
    Frames frames;
    Mix_Chunk* chunk = nullptr;
  };
  struct Waiting {
    VoiceId id;
    AudioClipPtr clip;
    float gain;
    bool loop;
  };

  static int volume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
  static bool needsPreparing(const AudioClip& clip) {
    return kPrepareOnAThread && clip.lengthSeconds() >= kPreparedFromSeconds;
  }

  // A clip to be heard now goes first; one made ahead waits its turn, and a while.
  void queue(const AudioClipPtr& clip, bool now) {
    std::lock_guard lock(preparer_->mutex);
    auto& q = preparer_->queue;
    if (!preparer_->queued.insert(clip.get()).second) {
      if (!now) return;
      auto it = std::find_if(q.begin(), q.end(), [&](const Preparer::Job& j) { return j.clip == clip; });
      if (it == q.end()) return;  // being made
      q.erase(it);
    }
    if (now) {
      q.push_front({clip, Preparer::Clock::now()});
    } else {
      q.push_back({clip, Preparer::Clock::now() + kAheadAfter});
    }
    preparer_->wake.notify_one();
  }

  // Chunks of the clips the preparing thread has finished.
  void takeFinished() {
    if (!preparer_) return;
    std::vector<std::pair<AudioClipPtr, Frames>> done;
    {
      std::lock_guard lock(preparer_->mutex);
      done.swap(preparer_->done);
    }
    for (auto& [clip, frames] : done) addChunk(clip, std::move(frames));
  }

  Mix_Chunk* addChunk(const AudioClipPtr& clip, Frames frames) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    Converted c;
    c.keepAlive = clip;
    c.frames = std::move(frames);
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()), Uint32(c.frames.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
  }

  VoiceId play(VoiceId id, const AudioClipPtr& clip, float gain, bool loop) {
    auto it = chunks_.find(clip.get());
    Mix_Chunk* chunk = it != chunks_.end() ? it->second.chunk : (clip->samples().empty() ? nullptr : addChunk(clip, convert(*clip)));
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    Mix_Volume(channel, volume(gain));
    owner_[size_t(channel)] = id;
    channels_[id] = channel;
    return id;
  }

  // The channel still playing `voice`, or -1 once another voice took it over.
  int channelOf(VoiceId voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return -1;
    return owner_[size_t(it->second)] == voice ? it->second : -1;
  }

  bool opened_ = false;
  std::mutex mutex_;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::vector<VoiceId> owner_;
  std::unordered_map<VoiceId, int> channels_;
  std::vector<Waiting> waiting_;
  std::shared_ptr<Preparer> preparer_;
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
