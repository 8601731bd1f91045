// fuzz-links: platform
// Stored dates come back from disk, where anything may have been written: the
// parser must never crash, and whatever it accepts must be a date that writes
// back to text which reads as the same instant. Every instant the game can
// write must read back as itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/sys/date_text.h"

namespace {

using Clock = std::chrono::system_clock;

[[noreturn]] void fault(const char* what, std::string_view text) {
  std::fprintf(stderr, "date text fault: %s: '%.*s'\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

void checkParsed(const tg::DateTextFormat& format, std::string_view text) {
  auto parsed = format.parse(text);
  if (!parsed) return;
  if (*parsed != std::chrono::floor<std::chrono::seconds>(*parsed)) fault("fraction of a second", text);
  const std::string again = format.format(*parsed);
  auto back = format.parse(again);
  if (!back) fault("an accepted date writes text that does not parse", again);
  if (*back != *parsed) fault("an accepted date writes text that reads as another instant", again);
}

void checkWritten(const tg::DateTextFormat& format, uint64_t bits) {
  // Any whole second the clock can hold (1677 to 2262).
  using std::chrono::seconds;
  const int64_t first = std::chrono::ceil<seconds>(Clock::time_point::min()).time_since_epoch().count();
  const int64_t last = std::chrono::floor<seconds>(Clock::time_point::max()).time_since_epoch().count();
  const uint64_t span = static_cast<uint64_t>(last - first) + 1;
  const Clock::time_point instant{seconds(first + static_cast<int64_t>(bits % span))};
  const std::string text = format.format(instant);
  auto back = format.parse(text);
  if (!back) fault("a written date does not parse", text);
  if (*back != instant) fault("a written date reads as another instant", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tg::DateTextFormat& process = tg::DateTextFormat::current();
  static const auto utf8 = tg::DateTextFormat::forLocale("C.UTF-8");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkParsed(process, text);
  if (utf8) checkParsed(*utf8, text);
  if (size >= sizeof(uint64_t)) {
    uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    checkWritten(process, bits);
  }
  return 0;
}
