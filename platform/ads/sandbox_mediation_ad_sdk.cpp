#include "platform/ads/sandbox_mediation_ad_sdk.h"

#include <algorithm>

#include "platform/ads/sandbox_context.h"
#include "platform/ads/sandbox_overlay.h"
#include "platform/core/game_thread_queue.h"

namespace tg {

std::shared_ptr<SandboxMediationAdSdk> SandboxMediationAdSdk::create(const SandboxAdSettings& settings) {
  return std::shared_ptr<SandboxMediationAdSdk>(new SandboxMediationAdSdk(settings));
}

SandboxMediationAdSdk::SandboxMediationAdSdk(const SandboxAdSettings& settings)
    : context_(std::make_shared<SandboxContext>(settings)) {}

// Worker tasks use `this` directly: the worker is joined here, before any member goes.
SandboxMediationAdSdk::~SandboxMediationAdSdk() { context_->worker.stop(); }

template <class F>
void SandboxMediationAdSdk::onGameThread(F work) {
  std::weak_ptr<SandboxMediationAdSdk> weak = weak_from_this();
  postToGameThread([weak, work = std::move(work)]() mutable {
    if (auto self = weak.lock()) work(*self);
  });
}

void SandboxMediationAdSdk::init(std::string_view) {
  {
    std::lock_guard lock(mutex_);
    if (initialized_) return;
    initialized_ = true;
  }
  context_->initialized = true;
  loadRewardedAfter(context_->settings.loadDelaySeconds);
}

void SandboxMediationAdSdk::loadRewardedAfter(double delaySeconds) {
  {
    std::lock_guard lock(mutex_);
    if (rewarded_ != Slot::Empty) return;
    rewarded_ = Slot::Loading;
  }
  context_->worker.schedule(delaySeconds, [this] { finishRewardedLoad(); });
}

void SandboxMediationAdSdk::finishRewardedLoad() {
  const bool filled = context_->fill.nextLoadFills();
  {
    std::lock_guard lock(mutex_);
    if (rewarded_ != Slot::Loading) return;
    rewarded_ = filled ? Slot::Ready : Slot::Empty;
  }
  if (filled) {
    rewardedVideoAvailabilityChanged.raise(true);
  } else {
    loadRewardedAfter(std::max(context_->settings.retryAfterNoFillSeconds, 0.5));
  }
}

bool SandboxMediationAdSdk::isRewardedVideoAvailable() const {
  std::lock_guard lock(mutex_);
  return rewarded_ == Slot::Ready;
}

void SandboxMediationAdSdk::showRewardedVideo() {
  bool showing = false;
  {
    std::lock_guard lock(mutex_);
    if (rewarded_ == Slot::Ready) {
      rewarded_ = Slot::Showing;
      showing = true;
    }
  }
  if (!showing) {
    context_->worker.schedule(0, [this] {
      rewardedVideoAdShowFailed.raise(MediationError{509, "No rewarded video to show"});
    });
    return;
  }
  context_->worker.schedule(0, [this] {
    rewardedVideoAvailabilityChanged.raise(false);
    rewardedVideoAdOpened.raise();
    rewardedVideoAdStarted.raise();
  });
  onGameThread([](SandboxMediationAdSdk& self) {
    SandboxFullScreenLook look;
    look.title = "Rewarded video";
    look.accent = Color{0.20f, 0.70f, 0.40f, 1};
    look.countdownSeconds = std::max(self.context_->settings.rewardedVideoSeconds, 0.001);
    std::weak_ptr<SandboxMediationAdSdk> weak = self.weak_from_this();
    openSandboxFullScreenAd(look, [weak](bool watched) {
      if (auto sdk = weak.lock()) sdk->rewardedFinished(watched);
    });
  });
}

void SandboxMediationAdSdk::rewardedFinished(bool watched) {
  {
    std::lock_guard lock(mutex_);
    rewarded_ = Slot::Empty;
  }
  const bool rewardFirst = context_->settings.rewardBeforeClose;
  auto reward = [this] { rewardedVideoAdRewarded.raise(MediationPlacement{"DefaultRewardedVideo", "Reward", 1}); };
  if (watched) context_->worker.schedule(0, [this] { rewardedVideoAdEnded.raise(); });
  if (watched && rewardFirst) context_->worker.schedule(0, reward);
  context_->worker.schedule(0, [this] { rewardedVideoAdClosed.raise(); });
  if (watched && !rewardFirst) context_->worker.schedule(0, reward);
  loadRewardedAfter(context_->settings.loadDelaySeconds);
}

void SandboxMediationAdSdk::loadInterstitial() {
  {
    std::lock_guard lock(mutex_);
    if (!initialized_ || interstitial_ != Slot::Empty) return;
    interstitial_ = Slot::Loading;
  }
  context_->worker.schedule(context_->settings.loadDelaySeconds, [this] { finishInterstitialLoad(); });
}

void SandboxMediationAdSdk::finishInterstitialLoad() {
  const bool filled = context_->fill.nextLoadFills();
  std::lock_guard lock(mutex_);
  if (interstitial_ == Slot::Loading) interstitial_ = filled ? Slot::Ready : Slot::Empty;
}

bool SandboxMediationAdSdk::isInterstitialReady() const {
  std::lock_guard lock(mutex_);
  return interstitial_ == Slot::Ready;
}

void SandboxMediationAdSdk::showInterstitial() {
  {
    std::lock_guard lock(mutex_);
    if (interstitial_ != Slot::Ready) return;
    interstitial_ = Slot::Showing;
  }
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

void SandboxMediationAdSdk::interstitialFinished() {
  {
    std::lock_guard lock(mutex_);
    interstitial_ = Slot::Empty;
  }
  context_->worker.schedule(0, [this] { interstitialAdClosed.raise(); });
}

void SandboxMediationAdSdk::loadBanner(MediationBannerSize, MediationBannerPosition) {
  {
    std::lock_guard lock(mutex_);
    if (!initialized_ || banner_ == Slot::Loading) return;
    banner_ = Slot::Loading;
  }
  context_->worker.schedule(context_->settings.loadDelaySeconds, [this] { finishBannerLoad(); });
}

void SandboxMediationAdSdk::finishBannerLoad() {
  const bool filled = context_->fill.nextLoadFills();
  {
    std::lock_guard lock(mutex_);
    if (banner_ != Slot::Loading) return;
    banner_ = filled ? Slot::Ready : Slot::Empty;
  }
  if (filled) bannerAdLoaded.raise();
}

void SandboxMediationAdSdk::displayBanner() {
  {
    std::lock_guard lock(mutex_);
    if (banner_ != Slot::Ready) return;
    bannerWanted_ = true;
  }
  onGameThread([](SandboxMediationAdSdk& self) {
    {
      // Hidden again before this ran: stay hidden.
      std::lock_guard lock(self.mutex_);
      if (!self.bannerWanted_) return;
    }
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
    self.bannerStrip_ = ObjectRef();
  });
}

bool SandboxMediationAdSdk::idle() const { return context_->worker.idle(); }

}  // namespace tg
