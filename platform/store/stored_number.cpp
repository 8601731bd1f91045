#include "platform/store/stored_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tg {

namespace {
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int32_t integerFromWhole(int64_t value) {
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return int32_t(value);
}

int32_t integerFromReal(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(kMax)) return kMax;
  if (value <= double(kMin)) return kMin;
  return int32_t(std::trunc(value));
}

std::optional<int32_t> integerFromText(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // Only digits, a sign, a point and an exponent: from_chars would also take "inf" and "nan".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
  const char* end = text.data() + text.size();
  const bool negative = text.front() == '-';
  int64_t whole = 0;
  if (auto [p, ec] = std::from_chars(text.data(), end, whole); p == end) {
    if (ec == std::errc()) return integerFromWhole(whole);
    if (ec == std::errc::result_out_of_range) return negative ? kMin : kMax;
  }
  double real = 0;
#ifdef __EMSCRIPTEN__
  // The browser toolchain's library reads no real numbers with from_chars; a page's locale is
  // always "C", so strtod reads the same numbers there.
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  real = std::strtod(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size()) return std::nullopt;
  const std::errc ec = errno == ERANGE && (real == HUGE_VAL || real == -HUGE_VAL || real == 0)
                           ? std::errc::result_out_of_range
                           : std::errc();
#else
  auto [p, ec] = std::from_chars(text.data(), end, real, std::chars_format::general);
  if (p != end) return std::nullopt;
#endif
  if (ec == std::errc::result_out_of_range) {
    // Beyond what a double holds: huge towards the end of the range its sign points to, or
    // so tiny that it is 0.
    const size_t e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    if (tiny) return 0;
    return negative ? kMin : kMax;
  }
  if (ec != std::errc()) return std::nullopt;
  return integerFromReal(real);
}

}  // namespace tg
