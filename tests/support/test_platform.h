#pragma once
// Installs a full set of platform service doubles into platform() for the lifetime of the
// object and puts back what was there before: an in-memory preference store, a manual UTC
// clock, a seeded random source, a recording link opener, a fixed reachability answer and
// default settings (change them through settings() before the code under test reads them).
#include <chrono>
#include <cstdint>

#include "platform/core/platform_services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/reachability.h"
#include "platform/sys/settings.h"
#include "platform/sys/utc_clock.h"

namespace tg {

struct TestPlatformOptions {
  // 2024-03-10 12:00:00 UTC, a whole second, so stored dates read back exactly.
  std::chrono::system_clock::time_point startUtc =
      std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + std::chrono::hours{12};
  uint64_t randomSeed = 12345;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class ScopedTestPlatform {
 public:
  explicit ScopedTestPlatform(TestPlatformOptions options = {});
  ~ScopedTestPlatform();
  ScopedTestPlatform(const ScopedTestPlatform&) = delete;
  ScopedTestPlatform& operator=(const ScopedTestPlatform&) = delete;

  MemoryPreferenceStore& store() { return store_; }
  ManualUtcClock& clock() { return clock_; }
  Random& random() { return random_; }
  RecordingLinkOpener& links() { return links_; }
  FixedReachability& reachability() { return reachability_; }
  Settings& settings() { return settings_; }

 private:
  PlatformServices previous_;
  MemoryPreferenceStore store_;
  ManualUtcClock clock_;
  Random random_;
  RecordingLinkOpener links_;
  FixedReachability reachability_;
  Settings settings_;
};

}  // namespace tg
