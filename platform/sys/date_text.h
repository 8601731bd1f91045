#pragma once

#include <locale.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tg {

// Stored dates are text: the locale's short date, one blank, its long time,
// whole seconds, written from UTC and read back as UTC. Two-digit years are
// widened to four so that a stored date never changes century.
class DateTextFormat {
 public:
  // The form of the process's locale (LC_ALL, else LC_TIME, else LANG), or of
  // "C" when that is not installed; resolved on first use and kept.
  static const DateTextFormat& current();
  // The form of the named locale, or nullopt when it is not installed.
  static std::optional<DateTextFormat> forLocale(const char* name);

  DateTextFormat(DateTextFormat&& other) noexcept;
  DateTextFormat& operator=(DateTextFormat&&) = delete;
  DateTextFormat(const DateTextFormat&) = delete;
  ~DateTextFormat();

  std::string format(std::chrono::system_clock::time_point utc) const;
  // nullopt for text that is not exactly one date in this form.
  std::optional<std::chrono::system_clock::time_point> parse(std::string_view text) const;

  // The strftime pattern in use, for diagnostics.
  const std::string& pattern() const { return pattern_; }

 private:
  DateTextFormat(locale_t locale, std::string pattern);

  locale_t locale_;
  std::string pattern_;
};

std::string formatDateText(std::chrono::system_clock::time_point utc);
std::optional<std::chrono::system_clock::time_point> parseDateText(std::string_view text);

// Elapsed time as a fractional count, negative when to is before from.
double minutesBetween(std::chrono::system_clock::time_point from,
                      std::chrono::system_clock::time_point to);
double hoursBetween(std::chrono::system_clock::time_point from,
                    std::chrono::system_clock::time_point to);

}  // namespace tg
