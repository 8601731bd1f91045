#pragma once
// Balances (coins, points) are 32-bit: a sum past the range stops at its end instead of
// wrapping round to a negative balance.
#include <cstdint>
#include <limits>

namespace tg {

constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

}  // namespace tg
