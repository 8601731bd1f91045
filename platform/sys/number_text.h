#pragma once
// std::from_chars and std::to_chars for the number types the program reads and writes, also
// where the C++ library has them for integers only (the browser build's libc++ 13). There the
// floating-point cases go through the C library in its "C" locale, with from_chars' syntax:
// no blanks, no plus sign, no hexadecimal.
#include <charconv>
#include <type_traits>

namespace tg {

namespace number_text {
// What std::from_chars and std::to_chars (shortest round trip) do, by other means. Always
// built, so that the desktop's tests hold them to the standard library's answers.
std::from_chars_result parseFloatingPoint(const char* first, const char* last, double& value);
std::from_chars_result parseFloatingPoint(const char* first, const char* last, float& value);
std::to_chars_result shortestText(char* first, char* last, float value);
}  // namespace number_text

template <class Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<Number>) {
    return number_text::parseFloatingPoint(first, last, value);
  } else
#endif
  {
    return std::from_chars(first, last, value);
  }
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return number_text::shortestText(first, last, value);
#endif
}

}  // namespace tg
