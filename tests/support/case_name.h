#pragma once
// Readable names for the cases of parameterised tests, so the test listing and a failure say
// which case it is.
#include <cctype>
#include <string>
#include <string_view>

namespace tg::test {

// A case name from a description: words run together, each capitalised; a sign before a
// word is spelt out (+z: PlusZ, -x: MinusX); anything in parentheses and any other mark is
// dropped. "looking down (90,-90,0), +z is right" gives "LookingDownPlusZIsRight".
inline std::string caseNameFrom(std::string_view words) {
  std::string name;
  bool wordStart = true;
  int depth = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    const bool signedWord = (c == '+' || c == '-') && wordStart && i + 1 < words.size() &&
                            std::isalnum(static_cast<unsigned char>(words[i + 1]));
    if (signedWord) {
      name += c == '+' ? "Plus" : "Minus";
    } else if (std::isalnum(c)) {
      name += wordStart ? char(std::toupper(c)) : char(c);
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Case" : name;
}

}  // namespace tg::test
