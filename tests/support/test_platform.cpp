/*
 * The constructor copies platform() before it overwrites six entries with pointers to its own
 * members, so nested instances must end in reverse order of creation.
 */
#include "tests/support/test_platform.h"

namespace tg {

ScopedTestPlatform::ScopedTestPlatform(TestPlatformOptions options)
    : previous_(platform()),
      clock_(options.startUtc),
      random_(options.randomSeed),
      reachability_(options.reachability) {
  PlatformServices& p = platform();
  p.store = &store_;
  p.utc = &clock_;
  p.random = &random_;
  p.links = &links_;
  p.reachability = &reachability_;
  p.settings = &settings_;
}

ScopedTestPlatform::~ScopedTestPlatform() { platform() = previous_; }

}  // namespace tg
