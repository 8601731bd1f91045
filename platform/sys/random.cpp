#include "platform/sys/random.h"

#include <algorithm>

namespace tg {

namespace {
// Any odd increment gives a full-period stream; this one is the stream of the
// generator's published test vector, which the tests check against.
constexpr uint64_t kStream = 54;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

Random::Random(uint64_t seed) : seed_(seed), increment_((kStream << 1u) | 1u) {
  next();
  state_ += seed;
  next();
}

uint32_t Random::next() {
  uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // The span fits in 32 bits even for [INT_MIN, INT_MAX).
  auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Rejecting the first (2^32 mod span) values keeps every result equally likely.
  uint32_t threshold = static_cast<uint32_t>(-span) % span;
  uint32_t draw = next();
  while (draw < threshold) draw = next();
  return static_cast<int>(static_cast<int64_t>(a) + draw % span);
}

float Random::range(float a, float b) {
  if (a == b) return a;
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
  constexpr uint32_t kTop = (1u << 24) - 1u;
  uint32_t bits = next() >> 8u;
  if (bits == kTop) return b;
  float unit = static_cast<float>(bits) / static_cast<float>(kTop);
  float value = a + (b - a) * unit;
  // Rounding must not step outside the interval.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace tg
