#pragma once
// A clean start for tests of the ad services: platform doubles, both statics reset, scripted
// networks installed, an empty overlay and no work left for the game thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"
#include "services/core.h"
#include "platform/core/game_thread_queue.h"
#include "platform/core/overlay.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "services/rewarded_status.h"
#include "tests/support/scripted_ad_sdks.h"
#include "tests/support/test_platform.h"
#include "platform/sys/date_text.h"

namespace tg {

class AdServicesTest : public ::testing::Test {
 protected:
  AdServicesTest() {
    cleanUp();
    setPrimaryAdSdk(primary);
    setMediationAdSdk(mediation);
  }
  ~AdServicesTest() override {
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
    cleanUp();
  }
  static void cleanUp() {
    GameThreadQueue::instance().drain();
    resetOverlayScene();
    Core::resetForTests();
    MediationAds::resetForTests();
  }

  int32_t status() { return platform.store().getInt(keys::kRewardStatus); }
  void setStatus(RewardedStatus s) { platform.store().setInt(keys::kRewardStatus, static_cast<int32_t>(s)); }
  std::string prevad() { return platform.store().getString(keys::kPreviousAd); }
  void setPrevadSecondsAgo(int seconds) {
    platform.store().setString(keys::kPreviousAd,
                               formatDateText(platform.clock().now() - std::chrono::seconds(seconds)));
  }

  ScopedTestPlatform platform;
  std::shared_ptr<ScriptedPrimaryAdSdk> primary = std::make_shared<ScriptedPrimaryAdSdk>();
  std::shared_ptr<ScriptedMediationAdSdk> mediation = std::make_shared<ScriptedMediationAdSdk>();
};

// Waits (up to a generous limit, so a broken build fails instead of hanging) until `done`.
inline bool eventually(const std::function<bool()>& done, double limitSeconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tg
