#pragma once
// How the sandbox ad networks behave. Taken from the program's settings (sys/settings.h),
// so that a person can try slow loads, poor fill or the other order of the rewarded events.
#include <cstdint>

namespace tg {

struct Settings;

struct SandboxAdSettings {
  double loadDelaySeconds = 1.5;             // from a load request to its outcome
  int fillPercent = 100;                     // share of loads that bring an ad
  bool rewardBeforeClose = true;             // order of the rewarded and closed events
  double interstitialClosableAfterSeconds = 2.0;  // the close control works from then on
  double rewardedVideoSeconds = 5.0;         // the countdown a viewer watches for the reward
  // A network whose load came back empty tries again this long after (rewarded videos load
  // by themselves in the mediation network).
  double retryAfterNoFillSeconds = 5.0;
  uint64_t randomSeed = 0;  // 0: seeded from the clock

  static SandboxAdSettings from(const Settings& settings);
};

}  // namespace tg
