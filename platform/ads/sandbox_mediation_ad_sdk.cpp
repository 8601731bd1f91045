/*
 * Plays a mediation network without any real ads. Each kind of ad keeps its phase in its own state
 * object, which decides whether a load or a show may start. Loads end on the worker thread after a
 * delay, and events are raised from there too, while overlays are opened and closed on the game
 * thread. Rewarded videos load by themselves from init on, again after each showing and after an
 * empty load; interstitials and banners load only on request and only after init.
 */
#include "platform/ads/sandbox_mediation_ad_sdk.h"

#include <algorithm>

#include "platform/ads/sandbox_context.h"
#include "platform/ads/sandbox_overlay.h"
#include "platform/core/game_thread_queue.h"

namespace tg {

using Phase = SandboxAdState::Phase;

// The object has to be owned by a shared_ptr: without one weak_from_this is empty, and everything
// sent through onGameThread would be dropped.
std::shared_ptr<SandboxMediationAdSdk> SandboxMediationAdSdk::create(const SandboxAdSettings& settings) {
  return std::shared_ptr<SandboxMediationAdSdk>(new SandboxMediationAdSdk(settings));
}

SandboxMediationAdSdk::SandboxMediationAdSdk(const SandboxAdSettings& settings)
    : context_(std::make_shared<SandboxContext>(settings)) {}

// Worker tasks use `this` directly: the worker is joined here, before any member goes.
SandboxMediationAdSdk::~SandboxMediationAdSdk() { context_->worker.stop(); }

// Posts work that holds only a weak reference: if the network is gone when its turn comes, the
// work is skipped, and otherwise the locked reference keeps the network alive until the work
// returns.
template <class F>
void SandboxMediationAdSdk::onGameThread(F work) {
  std::weak_ptr<SandboxMediationAdSdk> weak = weak_from_this();
  postToGameThread([weak, work = std::move(work)]() mutable {
    if (auto self = weak.lock()) work(*self);
  });
}

void SandboxMediationAdSdk::init(std::string_view) {
  {
    // Only the first call gets past this block, so a repeated init starts no further load.
    std::lock_guard lock(mutex_);
    if (initialized_) return;
    initialized_ = true;
  }
  context_->initialized = true;
  loadRewardedAfter(context_->settings.loadDelaySeconds);
}

void SandboxMediationAdSdk::loadRewardedAfter(double delaySeconds) {
  // The phase becomes loading here, before the delay starts, so a second request during the wait
  // gets no number and schedules nothing.
  const std::optional<uint64_t> load = rewarded_.startLoad();
  if (!load) return;
  context_->worker.schedule(delaySeconds, [this, load = *load] { finishRewardedLoad(load); });
}

void SandboxMediationAdSdk::finishRewardedLoad(uint64_t load) {
  const bool filled = context_->fill.nextLoadFills();
  // A load that no longer counts ends here, raising no event and starting no retry.
  if (!rewarded_.finishLoad(load, filled)) return;
  if (filled) {
    rewardedVideoAvailabilityChanged.raise(true);
  } else {
    // The retry delay is the whole wait, with the load delay not added. The floor of half a second
    // keeps a setting of 0 from retrying without pause.
    loadRewardedAfter(std::max(context_->settings.retryAfterNoFillSeconds, 0.5));
  }
}

bool SandboxMediationAdSdk::isRewardedVideoAvailable() const { return rewarded_.is(Phase::Loaded); }

void SandboxMediationAdSdk::showRewardedVideo() {
  // Failure is also reported from the worker, so its handlers do not run inside the caller's own
  // call.
  if (!rewarded_.startShow()) {
    context_->worker.schedule(0, [this] {
      rewardedVideoAdShowFailed.raise(MediationError{509, "No rewarded video to show"});
    });
    return;
  }
  // One task raises all three, which fixes their order. The overlay is posted separately, so it
  // may appear before or after them.
  context_->worker.schedule(0, [this] {
    rewardedVideoAvailabilityChanged.raise(false);
    rewardedVideoAdOpened.raise();
    rewardedVideoAdStarted.raise();
  });
  onGameThread([](SandboxMediationAdSdk& self) {
    SandboxFullScreenLook look;
    look.title = "Rewarded video";
    look.accent = Color{0.20f, 0.70f, 0.40f, 1};
    // Keeps the countdown above zero even when the setting is 0 or less.
    look.countdownSeconds = std::max(self.context_->settings.rewardedVideoSeconds, 0.001);
    // The overlay's callback holds a weak reference, so an open ad does not keep the network
    // alive.
    std::weak_ptr<SandboxMediationAdSdk> weak = self.weak_from_this();
    openSandboxFullScreenAd(look, [weak](bool watched) {
      if (auto sdk = weak.lock()) sdk->rewardedFinished(watched);
    });
  });
}

// Queues the closing events and then the next load. A watched video gives ended, rewarded, closed,
// or ended, closed, rewarded when rewardBeforeClose is off; one left early gives only closed. The
// showing has to end first, because startLoad refuses while the phase is still Showing.
void SandboxMediationAdSdk::rewardedFinished(bool watched) {
  rewarded_.endShow();  // the overlay reports once, while the video is on screen
  const bool rewardFirst = context_->settings.rewardBeforeClose;
  auto reward = [this] { rewardedVideoAdRewarded.raise(MediationPlacement{"DefaultRewardedVideo", "Reward", 1}); };
  if (watched) context_->worker.schedule(0, [this] { rewardedVideoAdEnded.raise(); });
  if (watched && rewardFirst) context_->worker.schedule(0, reward);
  context_->worker.schedule(0, [this] { rewardedVideoAdClosed.raise(); });
  if (watched && !rewardFirst) context_->worker.schedule(0, reward);
  loadRewardedAfter(context_->settings.loadDelaySeconds);
}

bool SandboxMediationAdSdk::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void SandboxMediationAdSdk::loadInterstitial() {
  if (!initialized()) return;
  const std::optional<uint64_t> load = interstitial_.startLoad();
  if (!load) return;
  context_->worker.schedule(context_->settings.loadDelaySeconds,
                            [this, load = *load] { finishInterstitialLoad(load); });
}

void SandboxMediationAdSdk::finishInterstitialLoad(uint64_t load) {
  const bool filled = context_->fill.nextLoadFills();
  // No event tells how the load went: callers ask isInterstitialReady. After an empty load the
  // phase is idle again, and nothing retries until the next loadInterstitial.
  interstitial_.finishLoad(load, filled);
}

bool SandboxMediationAdSdk::isInterstitialReady() const { return interstitial_.is(Phase::Loaded); }

void SandboxMediationAdSdk::showInterstitial() {
  // With nothing loaded the call is dropped without an event, unlike for a rewarded video.
  if (!interstitial_.startShow()) return;
  onGameThread([](SandboxMediationAdSdk& self) {
    SandboxFullScreenLook look;
    look.title = "Interstitial";
    look.accent = Color{0.60f, 0.35f, 0.90f, 1};
    look.closableAfterSeconds = self.context_->settings.interstitialClosableAfterSeconds;
    std::weak_ptr<SandboxMediationAdSdk> weak = self.weak_from_this();
    openSandboxFullScreenAd(look, [weak](bool) {
      if (auto sdk = weak.lock()) sdk->interstitialFinished();
    });
  });
}

// Starts no new load; the next interstitial has to be requested.
void SandboxMediationAdSdk::interstitialFinished() {
  interstitial_.endShow();  // the overlay reports once, while the interstitial is on screen
  context_->worker.schedule(0, [this] { interstitialAdClosed.raise(); });
}

void SandboxMediationAdSdk::loadBanner(MediationBannerSize, MediationBannerPosition) {
  if (!initialized()) return;
  const std::optional<uint64_t> load = banner_.startLoad();
  if (!load) return;
  context_->worker.schedule(context_->settings.loadDelaySeconds, [this, load = *load] { finishBannerLoad(load); });
}

void SandboxMediationAdSdk::finishBannerLoad(uint64_t load) {
  const bool filled = context_->fill.nextLoadFills();
  if (banner_.finishLoad(load, filled) && filled) bannerAdLoaded.raise();
}

void SandboxMediationAdSdk::displayBanner() {
  // Displaying does not change the phase: the banner stays Loaded, so it can be hidden and
  // displayed again without another load.
  if (!banner_.is(Phase::Loaded)) return;
  {
    std::lock_guard lock(mutex_);
    // The wish is recorded at once under the lock, while bannerStrip_ is touched only on the game
    // thread. The posted work follows the latest wish: after display, hide, display in quick
    // succession, the hide work finds the banner wanted and leaves it alone.
    bannerWanted_ = true;
  }
  onGameThread([](SandboxMediationAdSdk& self) {
    {
      // Hidden again before this ran: stay hidden.
      std::lock_guard lock(self.mutex_);
      if (!self.bannerWanted_) return;
    }
    // A strip that is already open is kept, so repeated calls do not stack banners.
    if (!self.bannerStrip_) self.bannerStrip_ = openSandboxBanner("Test banner - sandbox, mediation network");
  });
}

void SandboxMediationAdSdk::hideBanner() {
  {
    std::lock_guard lock(mutex_);
    bannerWanted_ = false;
  }
  onGameThread([](SandboxMediationAdSdk& self) {
    {
      std::lock_guard lock(self.mutex_);
      if (self.bannerWanted_) return;
    }
    closeSandboxOverlay(self.bannerStrip_);
    // Clearing the reference lets the next displayBanner open a new strip.
    self.bannerStrip_ = ObjectRef();
  });
}

// Asks the worker only; work posted to the game thread does not count.
bool SandboxMediationAdSdk::idle() const { return context_->worker.idle(); }

}  // namespace tg
