#pragma once
// How a stored value is read as a 32-bit integer. The program stores integers, but a store
// edited by hand (or by another tool) may hold a number as text or as a real number: those
// read as that number, cut to a whole number towards zero and held inside the 32-bit range.
// Anything else (words, an empty text, bytes) cannot be read as a number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tg {

int32_t integerFromWhole(int64_t value);
int32_t integerFromReal(double value);
// Blanks around the number are allowed; "12", "-3", "+4", "1234.5", "1e3" are numbers,
// "12 coins", "0x10", "" and "nan" are not.
std::optional<int32_t> integerFromText(std::string_view text);

}  // namespace tg
