/*
 * Keeps the sounds started in a bounded queue, oldest first, and answers queries by scanning it.
 */
#include "platform/audio/audio_log.h"

namespace tg {

AudioLog& AudioLog::instance() {
  static AudioLog log;
  return log;
}

void AudioLog::record(AudioLogEntry entry) {
  // At capacity the oldest entry makes room, so clips() and count() cover only the latest 4096
  // sounds.
  if (entries_.size() == kCapacity) entries_.pop_front();
  entries_.push_back(std::move(entry));
}

std::vector<std::string> AudioLog::clips(bool audibleOnly) const {
  std::vector<std::string> out;
  for (const AudioLogEntry& e : entries_)
    if (!audibleOnly || !e.muted) out.push_back(e.clip);
  return out;
}

size_t AudioLog::count(std::string_view clip) const {
  size_t n = 0;
  for (const AudioLogEntry& e : entries_) n += e.clip == clip;
  return n;
}

}  // namespace tg
