#include "platform/sys/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tg::number_text {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// The end of the longest number from_chars' general format accepts at `first` (digits with
// an optional point and exponent, inf, infinity, nan, nan(chars)), or `first` for none.
const char* numberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf")) return p + 3;
  if (startsWithWord(p, last, "nan")) {
    const char* q = p + 3;
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (isDigit(*r) || *r == '_' || (*r >= 'a' && *r <= 'z') || (*r >= 'A' && *r <= 'Z'))) ++r;
      if (r != last && *r == ')') return r + 1;
    }
    return q;
  }
  const char* digitsStart = p;
  while (p != last && isDigit(*p)) ++p;
  bool any = p != digitsStart;
  if (p != last && *p == '.') {
    const char* q = p + 1;
    while (q != last && isDigit(*q)) ++q;
    any = any || q != p + 1;
    p = q;
  }
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exponentStart = q;
    while (q != last && isDigit(*q)) ++q;
    if (q != exponentStart) p = q;
  }
  return p;
}

template <class Number>
std::from_chars_result parse(const char* first, const char* last, Number& value) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);  // strtod needs the terminating zero
  errno = 0;
  char* stop = nullptr;
  const Number parsed = std::is_same_v<Number, float> ? Number(std::strtof(text.c_str(), &stop))
                                                      : Number(std::strtod(text.c_str(), &stop));
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // Too large, or too small to be told from zero: from_chars leaves the value alone then.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result parseFloatingPoint(const char* first, const char* last, double& value) {
  return parse(first, last, value);
}

std::from_chars_result parseFloatingPoint(const char* first, const char* last, float& value) {
  return parse(first, last, value);
}

std::to_chars_result shortestText(char* first, char* last, float value) {
  char text[64];
  int length = 0;
  if (std::isnan(value)) {
    length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
  } else {
    // The fewest significant digits that read back as the same float; of the fixed and the
    // exponent form with those digits, the shorter one (the fixed one on a tie).
    for (int digits = 1; digits <= 9; ++digits) {
      length = std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
      if (std::strtof(text, nullptr) == value) break;
    }
    const char* e = std::strchr(text, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    std::string digits;
    for (const char* p = text; p != e; ++p)
      if (isDigit(*p)) digits += *p;
    if (digits.size() > 1)
      while (digits.back() == '0') digits.pop_back();
    const std::string sign = std::signbit(value) ? "-" : "";
    // The same digits written out in full, and in the exponent form as to_chars writes it
    // (no zeros at the mantissa's end, at least two exponent digits).
    // (A whole number is written out exactly, as printf's %f does.)
    std::string fixed = sign;
    if (exponent >= 0) {
      const size_t whole = size_t(exponent) + 1;
      if (digits.size() <= whole) {
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.0f", double(value));
        fixed = exact;
      } else {
        fixed += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      fixed += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    std::string mantissa = sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "");
    char scientific[64];
    const int scientificLength = std::snprintf(scientific, sizeof scientific, "%se%c%02d", mantissa.c_str(),
                                               exponent < 0 ? '-' : '+', std::abs(exponent));
    const int fixedLength = int(fixed.size());
    if (fixedLength <= scientificLength) {
      std::memcpy(text, fixed.c_str(), size_t(fixedLength) + 1);
      length = fixedLength;
    } else {
      std::memcpy(text, scientific, size_t(scientificLength) + 1);
      length = scientificLength;
    }
  }
  if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, size_t(length));
  return {first + length, std::errc()};
}

}  // namespace tg::number_text
