#include "platform/ads/sandbox_primary_ad_sdk.h"

#include <mutex>

#include "platform/ads/sandbox_context.h"
#include "platform/ads/sandbox_overlay.h"
#include "platform/core/game_thread_queue.h"

namespace tg {

namespace {

// Load state shared by the three kinds of objects. Guarded by the object's mutex.
enum class AdState { Idle, Loading, Loaded, Showing, Destroyed };

class SandboxInterstitial final : public PrimaryInterstitial,
                                  public std::enable_shared_from_this<SandboxInterstitial> {
 public:
  explicit SandboxInterstitial(std::shared_ptr<SandboxContext> context) : context_(std::move(context)) {}

  void loadAd(const AdRequest&) override {
    uint64_t load = 0;
    {
      std::lock_guard lock(mutex_);
      if (state_ == AdState::Destroyed || state_ == AdState::Showing || state_ == AdState::Loading) return;
      state_ = AdState::Loading;
      load = ++loads_;
    }
    std::weak_ptr<SandboxInterstitial> weak = weak_from_this();
    context_->worker.schedule(context_->settings.loadDelaySeconds, [weak, load] {
      if (auto self = weak.lock()) self->finishLoad(load);
    });
  }

  bool isLoaded() const override {
    std::lock_guard lock(mutex_);
    return state_ == AdState::Loaded;
  }

  void show() override {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loaded) return;
      state_ = AdState::Showing;
    }
    postToGameThread([self = shared_from_this()] { self->openOnGameThread(); });
  }

  void destroy() override {
    {
      std::lock_guard lock(mutex_);
      if (state_ == AdState::Destroyed) return;
      state_ = AdState::Destroyed;
    }
    postToGameThread([self = shared_from_this()] { closeSandboxOverlay(self->overlay_); });
  }

 private:
  void finishLoad(uint64_t load) {
    const bool filled = context_->initialized && context_->fill.nextLoadFills();
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loading || load != loads_) return;
      state_ = filled ? AdState::Loaded : AdState::Idle;
    }
    if (filled) onAdLoaded.raise();
  }

  // Game thread.
  void openOnGameThread() {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Showing) return;
    }
    SandboxFullScreenLook look;
    look.title = "Interstitial";
    look.accent = Color{0.25f, 0.55f, 0.95f, 1};
    look.closableAfterSeconds = context_->settings.interstitialClosableAfterSeconds;
    std::weak_ptr<SandboxInterstitial> weak = weak_from_this();
    overlay_ = openSandboxFullScreenAd(look, [weak](bool) {
      if (auto self = weak.lock()) self->closedOnGameThread();
    });
  }

  void closedOnGameThread() {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Showing) return;
      state_ = AdState::Idle;
    }
    std::weak_ptr<SandboxInterstitial> weak = weak_from_this();
    context_->worker.schedule(0, [weak] {
      if (auto self = weak.lock()) {
        if (!self->destroyed()) self->onAdClosed.raise();
      }
    });
  }

  bool destroyed() const {
    std::lock_guard lock(mutex_);
    return state_ == AdState::Destroyed;
  }

  std::shared_ptr<SandboxContext> context_;
  mutable std::mutex mutex_;
  AdState state_ = AdState::Idle;
  uint64_t loads_ = 0;
  ObjectRef overlay_;  // game thread only
};

class SandboxRewardedVideo final : public PrimaryRewardedVideo,
                                   public std::enable_shared_from_this<SandboxRewardedVideo> {
 public:
  explicit SandboxRewardedVideo(std::shared_ptr<SandboxContext> context) : context_(std::move(context)) {}

  void loadAd(const AdRequest&, std::string_view) override {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Idle) return;  // loading, loaded or on screen already
      state_ = AdState::Loading;
    }
    std::weak_ptr<SandboxRewardedVideo> weak = weak_from_this();
    context_->worker.schedule(context_->settings.loadDelaySeconds, [weak] {
      if (auto self = weak.lock()) self->finishLoad();
    });
  }

  bool isLoaded() const override {
    std::lock_guard lock(mutex_);
    return state_ == AdState::Loaded;
  }

  void show() override {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loaded) return;
      state_ = AdState::Showing;
    }
    postToGameThread([self = shared_from_this()] { self->openOnGameThread(); });
  }

 private:
  void finishLoad() {
    const bool filled = context_->initialized && context_->fill.nextLoadFills();
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loading) return;
      state_ = filled ? AdState::Loaded : AdState::Idle;
    }
    if (!filled) onAdFailedToLoad.raise();
  }

  void openOnGameThread() {
    SandboxFullScreenLook look;
    look.title = "Rewarded video";
    look.accent = Color{0.20f, 0.70f, 0.40f, 1};
    look.countdownSeconds = context_->settings.rewardedVideoSeconds;
    if (!(look.countdownSeconds > 0)) look.countdownSeconds = 0.001;  // still a video that ends
    std::weak_ptr<SandboxRewardedVideo> weak = weak_from_this();
    openSandboxFullScreenAd(look, [weak](bool watched) {
      if (auto self = weak.lock()) self->finishedOnGameThread(watched);
    });
  }

  void finishedOnGameThread(bool watched) {
    {
      std::lock_guard lock(mutex_);
      state_ = AdState::Idle;
    }
    const bool rewardFirst = context_->settings.rewardBeforeClose;
    std::weak_ptr<SandboxRewardedVideo> weak = weak_from_this();
    auto raise = [weak](bool reward) {
      if (auto self = weak.lock()) (reward ? self->onAdRewarded : self->onAdClosed).raise();
    };
    if (watched && rewardFirst) context_->worker.schedule(0, [raise] { raise(true); });
    context_->worker.schedule(0, [raise] { raise(false); });
    if (watched && !rewardFirst) context_->worker.schedule(0, [raise] { raise(true); });
  }

  std::shared_ptr<SandboxContext> context_;
  mutable std::mutex mutex_;
  AdState state_ = AdState::Idle;
};

class SandboxBanner final : public PrimaryBanner, public std::enable_shared_from_this<SandboxBanner> {
 public:
  explicit SandboxBanner(std::shared_ptr<SandboxContext> context) : context_(std::move(context)) {}

  void loadAd(const AdRequest&) override {
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Idle) return;
      state_ = AdState::Loading;
    }
    std::weak_ptr<SandboxBanner> weak = weak_from_this();
    context_->worker.schedule(context_->settings.loadDelaySeconds, [weak] {
      if (auto self = weak.lock()) self->finishLoad();
    });
  }

  void destroy() override {
    {
      std::lock_guard lock(mutex_);
      if (state_ == AdState::Destroyed) return;
      state_ = AdState::Destroyed;
    }
    postToGameThread([self = shared_from_this()] { closeSandboxOverlay(self->strip_); });
  }

 private:
  void finishLoad() {
    const bool filled = context_->initialized && context_->fill.nextLoadFills();
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loading) return;
      state_ = filled ? AdState::Loaded : AdState::Idle;
    }
    if (filled) postToGameThread([self = shared_from_this()] { self->openOnGameThread(); });
  }

  void openOnGameThread() {
    {
      // Destroyed after the load finished but before this ran: it must not appear.
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loaded) return;
    }
    if (!strip_) strip_ = openSandboxBanner("Test banner - sandbox, primary network");
  }

  std::shared_ptr<SandboxContext> context_;
  mutable std::mutex mutex_;
  AdState state_ = AdState::Idle;
  ObjectRef strip_;  // game thread only
};

}  // namespace

SandboxPrimaryAdSdk::SandboxPrimaryAdSdk(const SandboxAdSettings& settings)
    : context_(std::make_shared<SandboxContext>(settings)),
      rewarded_(std::make_shared<SandboxRewardedVideo>(context_)) {}

SandboxPrimaryAdSdk::~SandboxPrimaryAdSdk() { context_->worker.stop(); }

void SandboxPrimaryAdSdk::initialize(std::string_view) { context_->initialized = true; }

std::shared_ptr<PrimaryRewardedVideo> SandboxPrimaryAdSdk::rewardedVideo() { return rewarded_; }

std::shared_ptr<PrimaryInterstitial> SandboxPrimaryAdSdk::createInterstitial(std::string_view) {
  return std::make_shared<SandboxInterstitial>(context_);
}

std::shared_ptr<PrimaryBanner> SandboxPrimaryAdSdk::createBanner(std::string_view, PrimaryBannerSize,
                                                                 PrimaryBannerPosition) {
  return std::make_shared<SandboxBanner>(context_);
}

bool SandboxPrimaryAdSdk::idle() const { return context_->worker.idle(); }

}  // namespace tg
