/*
 * Decides load by load whether an ad comes, drawing from one random generator that is seeded at
 * construction.
 */
#include "platform/ads/sandbox_fill.h"

#include <chrono>

namespace tg {

namespace {
uint64_t seedOrClock(uint64_t seed) {
  if (seed != 0) return seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

SandboxFill::SandboxFill(int fillPercent, uint64_t seed)
    : fillPercent_(fillPercent), random_(seedOrClock(seed)) {}

bool SandboxFill::nextLoadFills() {
  // The two extremes are settled without the lock or a draw.
  if (fillPercent_ >= 100) return true;
  if (fillPercent_ <= 0) return false;
  std::lock_guard lock(mutex_);
  // At 30 percent a draw of 29 fills and a draw of 30 does not.
  return random_.range(0, 100) < fillPercent_;
}

}  // namespace tg
