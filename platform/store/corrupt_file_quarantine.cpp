#include "platform/store/corrupt_file_quarantine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tg {

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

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

// The first base name none of whose files exist yet.
std::string freeBaseName(const std::string& file, const std::string& stamp) {
  std::string base = file + ".corrupt-" + stamp;
  for (int n = 2;; ++n) {
    bool taken = exists(base);
    for (const char* suffix : kCompanions) taken = taken || exists(base + suffix);
    if (!taken) return base;
    base = file + ".corrupt-" + stamp + "-" + std::to_string(n);
  }
}

}  // namespace

std::filesystem::path moveCorruptStoreAside(const std::filesystem::path& file,
                                            std::chrono::system_clock::time_point nowUtc,
                                            std::string* error) {
  const std::string source = file.string();
  const std::string target = freeBaseName(source, timestamp(nowUtc));
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    *error = "cannot move " + source + " aside: " + std::strerror(errno);
    return {};
  }
  // Companions left behind would be applied to the fresh store, so they go too.
  for (const char* suffix : kCompanions) {
    std::string companion = source + suffix;
    if (!exists(companion)) continue;
    if (std::rename(companion.c_str(), (target + suffix).c_str()) != 0) {
      *error = "cannot move " + companion + " aside: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

}  // namespace tg
