#pragma once
// A record of every sound started, for tests and headless runs: which source's object
// played which clip, whether the source was muted, and when (in the source scene's real
// and game time). Process-wide, game thread; keeps the most recent kCapacity entries.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

struct AudioLogEntry {
  std::string source;  // name of the object carrying the source
  std::string clip;
  bool muted = false;
  bool song = false;  // started with play() rather than playOneShot()
  double realSeconds = 0;
  double gameSeconds = 0;
};

class AudioLog {
 public:
  static constexpr size_t kCapacity = 4096;
  static AudioLog& instance();

  void record(AudioLogEntry entry);
  const std::deque<AudioLogEntry>& entries() const { return entries_; }
  // Names of the clips played, in order; with `audibleOnly`, leaving out muted plays.
  std::vector<std::string> clips(bool audibleOnly = false) const;
  size_t count(std::string_view clip) const;
  void clear() { entries_.clear(); }

 private:
  std::deque<AudioLogEntry> entries_;
};

}  // namespace tg
