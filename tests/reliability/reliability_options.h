#pragma once
// The reliability tests' two knobs, from the environment: TG_RELIABILITY_LONG=1
// for the long runs (before a release; see docs/PERFORMANCE.md), and
// TG_RELIABILITY_SEED=N to vary the random moments, touches and fill rates.
#include <cstdint>
#include <cstdlib>

namespace tg {

inline bool reliabilityLongMode() {
  const char* value = std::getenv("TG_RELIABILITY_LONG");
  return value && value[0] && value[0] != '0';
}

inline uint64_t reliabilitySeed() {
  const char* value = std::getenv("TG_RELIABILITY_SEED");
  return value && value[0] ? std::strtoull(value, nullptr, 10) : 20261224;
}

}  // namespace tg
