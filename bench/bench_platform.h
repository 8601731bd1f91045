#pragma once
// The platform services a benchmark runs on: a store in memory, a fixed seed, links that are
// only recorded and a network that is always there. Installed for the object's lifetime.
#include <cstdint>

#include "platform/core/platform_services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg::bench {

struct BenchPlatform {
  MemoryPreferenceStore store;
  UtcClock utc;
  Random random;
  RecordingLinkOpener links;
  FixedReachability reach;
  Settings settings;
  explicit BenchPlatform(uint64_t seed = 1) : random(seed) { platform() = PlatformServices{&store, &utc, &random, &links, &reach, &settings}; }
  ~BenchPlatform() { platform() = PlatformServices{}; }
  BenchPlatform(const BenchPlatform&) = delete;
  BenchPlatform& operator=(const BenchPlatform&) = delete;
};

}  // namespace tg::bench
