/*
 * Takes the kernel's estimate of available memory from /proc and lowers it to what the RLIMIT_AS
 * limit leaves beyond the address space already in use, if such a limit is set.
 */
#include "platform/sys/memory_left.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace tg {

namespace {
// A "Name:   1234 kB" line of a /proc file, in bytes.
std::optional<uint64_t> kilobytesLine(const char* file, const std::string& name) {
  std::ifstream in(file);
  std::string word;
  while (in >> word) {
    if (word == name) {
      uint64_t kb = 0;
      if (in >> kb) return kb * 1024;
      return std::nullopt;
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<uint64_t> memoryLeftBytes() {
  std::optional<uint64_t> left = kilobytesLine("/proc/meminfo", "MemAvailable:");
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t used = kilobytesLine("/proc/self/status", "VmSize:").value_or(0);
    // The subtraction is unsigned, so usage at or above the limit must give 0 instead of wrapping
    // to a huge number.
    const uint64_t underLimit = uint64_t(limit.rlim_cur) > used ? uint64_t(limit.rlim_cur) - used : 0;
    left = left ? std::min(*left, underLimit) : underLimit;
  }
  return left;
}

}  // namespace tg
