/*
 * Turns the primary network's rewarded-video events into writes of the reward status, on which a
 * waiting request depends. InitializeAds must run first, since it stores the video that preloading
 * and showing fetch. A successful show leaves the status alone, and the handlers settle it later.
 */
#include "services/core.h"
#include "platform/core/platform_services.h"
#include "services/core_ad_state.h"
#include "services/rewarded_status.h"

namespace tg {

namespace {
std::shared_ptr<PrimaryRewardedVideo> currentRewardedVideo() {
  auto& s = detail::coreAdState();
  std::lock_guard lock(s.mutex);
  return s.rewardedVideo;
}
}  // namespace

void Core::InitializeAds() {
  const auto ids = detail::coreIdentifiers();
  if (auto sdk = primaryAdSdk()) {
    sdk->initialize(ids.appId);
    if (auto video = sdk->rewardedVideo()) {
      {
        // Stored before the handlers are subscribed, so a close event finds the video it has to
        // reload.
        auto& s = detail::coreAdState();
        std::lock_guard lock(s.mutex);
        s.rewardedVideo = video;
      }
      video->onAdRewarded.subscribe([] { HandleRewardedVideoRewarded(); });
      video->onAdFailedToLoad.subscribe([] { HandleRewardedVideoFailedToLoad(); });
      video->onAdClosed.subscribe([] { HandleRewardedVideoClosed(); });
    }
  }
  writeRewardStatus(RewardedStatus::Failed);
}

void Core::PreloadRewardedVideo() {
  if (auto video = currentRewardedVideo()) video->loadAd(AdRequest{}, detail::coreIdentifiers().rewardId);
}

void Core::ShowRewarded() {
  auto video = currentRewardedVideo();
  if (video && video->isLoaded()) {
    video->show();
  } else {
    // Also without a started network: a request must never wait for a video that cannot come.
    writeRewardStatus(RewardedStatus::Failed);
  }
}

void Core::HandleRewardedVideoRewarded() { writeRewardStatus(RewardedStatus::Done); }

// A close also follows an earned reward, so only Waiting becomes Failed and a Done already written
// stays. The next video is loaded in either case.
void Core::HandleRewardedVideoClosed() {
  if (readRewardStatus() == static_cast<int32_t>(RewardedStatus::Waiting)) {
    writeRewardStatus(RewardedStatus::Failed);
  }
  PreloadRewardedVideo();
}

void Core::HandleRewardedVideoFailedToLoad() { writeRewardStatus(RewardedStatus::Failed); }

}  // namespace tg
