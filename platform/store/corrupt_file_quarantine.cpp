/*
 * Renames a damaged store out of the way under a timestamped name that nothing occupies, then
 * moves its SQLite side files to the same name plus their own suffixes. The name is picked first,
 * since the renames rely on it being unoccupied.
 */
#include "platform/store/corrupt_file_quarantine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tg {

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Uses lstat so that a dangling symlink also counts as taken.
bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::string timestamp(std::chrono::system_clock::time_point nowUtc) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(nowUtc);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace

std::filesystem::path freeAsideName(const std::filesystem::path& file, const char* label,
                                    std::chrono::system_clock::time_point nowUtc) {
  const std::string first = file.string() + "." + label + "-" + timestamp(nowUtc);
  std::string base = first;
  for (int n = 2;; ++n) {
    bool taken = exists(base);
    for (const char* suffix : kCompanions) taken = taken || exists(base + suffix);
    if (!taken) return base;
    base = first + "-" + std::to_string(n);
  }
}

std::filesystem::path moveCorruptStoreAside(const std::filesystem::path& file,
                                            std::chrono::system_clock::time_point nowUtc,
                                            std::string* error) {
  const std::string source = file.string();
  const std::string target = freeAsideName(file, "corrupt", nowUtc).string();
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    *error = "cannot move " + source + " aside: " + std::strerror(errno);
    return {};
  }
  // Companions left behind would be applied to the fresh store, so they go too.
  for (const char* suffix : kCompanions) {
    std::string companion = source + suffix;
    // A missing companion is normal and is skipped.
    if (!exists(companion)) continue;
    if (std::rename(companion.c_str(), (target + suffix).c_str()) != 0) {
      *error = "cannot move " + companion + " aside: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

}  // namespace tg
