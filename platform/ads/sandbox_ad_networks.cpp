/*
 * Fills the two process-wide network slots with sandbox networks built from the settings, and
 * empties them again on uninstall.
 */
#include "platform/ads/sandbox_ad_networks.h"

#include "platform/ads/sandbox_mediation_ad_sdk.h"
#include "platform/ads/sandbox_primary_ad_sdk.h"

namespace tg {

void installSandboxAdNetworksIfMissing(const Settings& settings) {
  const SandboxAdSettings sandbox = SandboxAdSettings::from(settings);
  // Each slot is checked on its own, so one installed network stays while the other is filled.
  if (!primaryAdSdk()) setPrimaryAdSdk(std::make_shared<SandboxPrimaryAdSdk>(sandbox));
  if (!mediationAdSdk()) setMediationAdSdk(SandboxMediationAdSdk::create(sandbox));
}

void uninstallAdNetworks() {
  setPrimaryAdSdk(nullptr);
  setMediationAdSdk(nullptr);
}

}  // namespace tg
