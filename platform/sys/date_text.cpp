#include "platform/sys/date_text.h"

#include <langinfo.h>
#include <time.h>

#include <cstdlib>
#include <utility>

namespace tg {

namespace {

using Clock = std::chrono::system_clock;

// Used when a locale's own patterns do not survive a round trip (no seconds,
// flags the parser does not know, ...): still readable, never ambiguous.
constexpr const char* kFallbackPattern = "%m/%d/%Y %H:%M:%S";

// Replaces every two-digit year with a four-digit one; leaves all else as is.
std::string widenYears(std::string_view pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < pattern.size() && std::string_view("-_0^#EO").find(pattern[end]) != std::string_view::npos) {
      ++end;
    }
    if (end >= pattern.size()) {
      out.append(pattern.substr(i));
      break;
    }
    char conversion = pattern[end];
    if (conversion == 'y') {
      out += "%Y";
    } else if (conversion == 'D') {
      out += "%m/%d/%Y";
    } else {
      out.append(pattern.substr(i, end - i + 1));
    }
    i = end;
  }
  return out;
}

std::string formatWith(locale_t locale, const std::string& pattern, Clock::time_point utc) {
  std::time_t seconds = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(utc));
  std::tm parts{};
  if (!gmtime_r(&seconds, &parts)) return {};
  char text[256];
  std::size_t length = strftime_l(text, sizeof text, pattern.c_str(), &parts, locale);
  return std::string(text, length);
}

std::optional<Clock::time_point> parseWith(locale_t locale, const std::string& pattern,
                                           std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string copy(text);
  std::tm parts{};
#if defined(__EMSCRIPTEN__)
  // The browser's C library has the "C" locale alone, and no strptime_l.
  (void)locale;
  const char* end = strptime(copy.c_str(), pattern.c_str(), &parts);
#else
  const char* end = strptime_l(copy.c_str(), pattern.c_str(), &parts, locale);
#endif
  if (!end || *end != '\0') return std::nullopt;
  // The parser accepts day 31 of any month and second 60; the calendar check
  // turns those into failures instead of quietly moving to another day.
  using namespace std::chrono;
  year_month_day date{year{parts.tm_year + 1900}, month{static_cast<unsigned>(parts.tm_mon + 1)},
                      day{static_cast<unsigned>(parts.tm_mday)}};
  if (!date.ok() || parts.tm_mon < 0 || parts.tm_mday < 1 || parts.tm_hour < 0 ||
      parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59 || parts.tm_sec < 0 ||
      parts.tm_sec > 59) {
    return std::nullopt;
  }
  const sys_seconds instant =
      sys_days{date} + hours{parts.tm_hour} + minutes{parts.tm_min} + seconds{parts.tm_sec};
  // Text from disk may name any year, but the clock counts nanoseconds and reaches only
  // from 1677 to 2262: a date outside would overflow into some other instant.
  if (instant < ceil<seconds>(Clock::time_point::min()) ||
      instant > floor<seconds>(Clock::time_point::max())) {
    return std::nullopt;
  }
  return instant;
}

bool roundTrips(locale_t locale, const std::string& pattern) {
  using namespace std::chrono;
  const sys_seconds samples[] = {
      sys_days{2001y / 2 / 3} + 4h + 5min + 6s,    sys_days{2024y / 12 / 31} + 23h + 59min + 59s,
      sys_days{1999y / 7 / 15} + 12h,              sys_days{2000y / 1 / 1},
      sys_days{2038y / 1 / 19} + 3h + 14min + 8s,  sys_days{2069y / 6 / 30} + 13h + 1s,
  };
  for (sys_seconds sample : samples) {
    auto back = parseWith(locale, pattern, formatWith(locale, pattern, sample));
    if (!back || *back != sample) return false;
  }
  return true;
}

const char* environmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && value[0] != '\0') return value;
  }
  return "C";
}

}  // namespace

DateTextFormat::DateTextFormat(locale_t locale, std::string pattern)
    : locale_(locale), pattern_(std::move(pattern)) {}

DateTextFormat::DateTextFormat(DateTextFormat&& other) noexcept
    : locale_(std::exchange(other.locale_, locale_t{})), pattern_(std::move(other.pattern_)) {}

DateTextFormat::~DateTextFormat() {
  if (locale_) freelocale(locale_);
}

std::optional<DateTextFormat> DateTextFormat::forLocale(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
  if (!locale) return std::nullopt;
  std::string pattern = widenYears(nl_langinfo_l(D_FMT, locale));
  pattern += ' ';
  pattern += nl_langinfo_l(T_FMT, locale);
  if (!roundTrips(locale, pattern)) pattern = kFallbackPattern;
  return DateTextFormat(locale, std::move(pattern));
}

const DateTextFormat& DateTextFormat::current() {
  static const DateTextFormat format = [] {
    if (auto named = forLocale(environmentLocaleName())) return std::move(*named);
    auto plain = forLocale("C");
    // "C" is part of every C library; without it nothing else would work either.
    if (!plain) std::abort();
    return std::move(*plain);
  }();
  return format;
}

std::string DateTextFormat::format(Clock::time_point utc) const {
  return formatWith(locale_, pattern_, utc);
}

std::optional<Clock::time_point> DateTextFormat::parse(std::string_view text) const {
  return parseWith(locale_, pattern_, text);
}

std::string formatDateText(Clock::time_point utc) { return DateTextFormat::current().format(utc); }

std::optional<Clock::time_point> parseDateText(std::string_view text) {
  return DateTextFormat::current().parse(text);
}

double minutesBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::ratio<60>>(to - from).count();
}

double hoursBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::ratio<3600>>(to - from).count();
}

}  // namespace tg
