/*
 * Copies the sandbox values out of the program's settings. The retry delay and the random seed are
 * not copied and keep their defaults, 5 seconds and 0.
 */
#include "platform/ads/sandbox_ad_settings.h"

#include "platform/sys/settings.h"

namespace tg {

SandboxAdSettings SandboxAdSettings::from(const Settings& settings) {
  SandboxAdSettings out;
  out.loadDelaySeconds = settings.sandboxLoadDelaySeconds;
  out.fillPercent = settings.sandboxFillPercent;
  out.rewardBeforeClose = settings.sandboxRewardBeforeClose;
  out.interstitialClosableAfterSeconds = settings.sandboxInterstitialCloseAfterSeconds;
  out.rewardedVideoSeconds = settings.sandboxRewardedSeconds;
  return out;
}

}  // namespace tg
