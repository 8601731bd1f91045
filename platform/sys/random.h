#pragma once

#include <cstdint>

namespace tg {

// A seedable generator whose draws are the same on every machine and build
// for a given seed (PCG32 with our own range mapping; the standard
// distributions differ between library implementations).
class Random {
 public:
  explicit Random(uint64_t seed);

  // Uniform in [a, b): never b. Returns a when b <= a.
  int range(int a, int b);
  // Uniform in [a, b]: may yield b. Returns a when a == b.
  float range(float a, float b);

  // The raw 32-bit output, for callers that need bits.
  uint32_t next();

  // The seed it was made with: a caller can start a stream of its own that does not depend
  // on how many draws others have taken.
  uint64_t seed() const { return seed_; }

 private:
  uint64_t seed_ = 0;
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace tg
