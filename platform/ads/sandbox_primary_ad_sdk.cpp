/*
 * Plays a primary ad network whose interstitial, rewarded video and banner share one load cycle. A
 * load waits on the worker for the configured delay and ends there with the fill decision; what is
 * shown opens as an overlay on the game thread. When a full-screen overlay ends, its result goes
 * back to the worker, which raises the events. The ads share one context with the network, and
 * loads bring an ad only once initialize() has set its flag. Destroying the network stops the
 * worker, so ads that outlive it finish no more loads.
 */
#include "platform/ads/sandbox_primary_ad_sdk.h"

#include "platform/ads/sandbox_ad_state.h"
#include "platform/ads/sandbox_context.h"
#include "platform/ads/sandbox_overlay.h"
#include "platform/core/game_thread_queue.h"

namespace tg {

namespace {

using Phase = SandboxAdState::Phase;

// What the three kinds of objects share: the network, the load cycle, loads that end on the
// network's thread after the delay, and a show that opens on the game thread. `Ad` says
// what a load that counted brings in loadEnded(filled) and opens its overlay in
// openOnGameThread(); a load ending after the object has gone does nothing.
template <class Ad>
class SandboxPrimaryAd : public std::enable_shared_from_this<Ad> {
 protected:
  SandboxPrimaryAd(std::shared_ptr<SandboxContext> context, SandboxAdState::Reload reload)
      : context_(std::move(context)), state_(reload) {}

  void startLoad() {
    // Empty when the state does not allow a load now; the call is then dropped without an event.
    // Otherwise the number travels with the delayed task, and finishLoad() uses it to decide
    // whether that ending still counts.
    const std::optional<uint64_t> load = state_.startLoad();
    if (!load) return;
    std::weak_ptr<Ad> weak = this->weak_from_this();
    context_->worker.schedule(context_->settings.loadDelaySeconds, [weak, load = *load] {
      if (auto self = weak.lock()) self->endLoad(load);
    });
  }

  void startShow() {
    if (!state_.startShow()) return;
    // Holds the ad by an owning pointer, unlike a load, so a caller may let go of it right after
    // show() and the overlay still opens.
    postToGameThread([self = this->shared_from_this()] { self->openOnGameThread(); });
  }

  // Gone for good, and what it had on screen with it.
  void destroyNow() {
    if (!state_.destroy()) return;
    // Closed in posted work because overlay_ belongs to the game thread and destroy() may be
    // called elsewhere.
    postToGameThread([self = this->shared_from_this()] { closeSandboxOverlay(self->overlay_); });
  }

  std::shared_ptr<SandboxContext> context_;
  SandboxAdState state_;
  ObjectRef overlay_;  // what it has on screen; game thread only

 private:
  void endLoad(uint64_t load) {
    // The flag is read when the load ends, so a load started before initialize() can still fill.
    // While it is unset, nextLoadFills() is not asked at all.
    const bool filled = context_->initialized && context_->fill.nextLoadFills();
    if (state_.finishLoad(load, filled)) static_cast<Ad&>(*this).loadEnded(filled);
  }
};

class SandboxInterstitial final : public PrimaryInterstitial, public SandboxPrimaryAd<SandboxInterstitial> {
 public:
  explicit SandboxInterstitial(std::shared_ptr<SandboxContext> context)
      : SandboxPrimaryAd(std::move(context), SandboxAdState::Reload::AlsoWhenLoaded) {}

  void loadAd(const AdRequest&) override { startLoad(); }
  bool isLoaded() const override { return state_.is(Phase::Loaded); }

  void show() override { startShow(); }

  void destroy() override { destroyNow(); }

 private:
  friend SandboxPrimaryAd;
  // An empty load raises nothing here. The rewarded video does the reverse: it reports only the
  // empty load, and a filled one shows through isLoaded().
  void loadEnded(bool filled) {
    if (filled) onAdLoaded.raise();
  }

  // Game thread.
  void openOnGameThread() {
    // destroy() can come between show() and this posted work; the ad must then not open.
    if (!state_.is(Phase::Showing)) return;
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
    // An ad destroyed while on screen has no show left to end, so no closed event is scheduled.
    if (!state_.endShow()) return;
    std::weak_ptr<SandboxInterstitial> weak = weak_from_this();
    // Scheduled even without a delay, to raise the event on the network's thread. The state is
    // checked again there, since destroy() may come in between.
    context_->worker.schedule(0, [weak] {
      if (auto self = weak.lock()) {
        if (!self->state_.is(Phase::Destroyed)) self->onAdClosed.raise();
      }
    });
  }
};

class SandboxRewardedVideo final : public PrimaryRewardedVideo, public SandboxPrimaryAd<SandboxRewardedVideo> {
 public:
  explicit SandboxRewardedVideo(std::shared_ptr<SandboxContext> context)
      : SandboxPrimaryAd(std::move(context), SandboxAdState::Reload::OnlyWhenIdle) {}

  void loadAd(const AdRequest&, std::string_view) override { startLoad(); }  // none while loading, loaded or on screen
  bool isLoaded() const override { return state_.is(Phase::Loaded); }

  void show() override { startShow(); }

 private:
  friend SandboxPrimaryAd;
  void loadEnded(bool filled) {
    if (!filled) onAdFailedToLoad.raise();
  }

  void openOnGameThread() {
    SandboxFullScreenLook look;
    look.title = "Rewarded video";
    look.accent = Color{0.20f, 0.70f, 0.40f, 1};
    look.countdownSeconds = context_->settings.rewardedVideoSeconds;
    // With a zero countdown the overlay would wait for its close button and report false, so no
    // reward could be earned. The negated test catches NaN as well.
    if (!(look.countdownSeconds > 0)) look.countdownSeconds = 0.001;  // still a video that ends
    std::weak_ptr<SandboxRewardedVideo> weak = weak_from_this();
    openSandboxFullScreenAd(look, [weak](bool watched) {
      if (auto self = weak.lock()) self->finishedOnGameThread(watched);
    });
  }

  void finishedOnGameThread(bool watched) {
    // Ended before the events are scheduled, so a handler that asks for the next load finds the
    // video off screen.
    state_.endShow();  // the overlay reports once, while the video is on screen
    const bool rewardFirst = context_->settings.rewardBeforeClose;
    std::weak_ptr<SandboxRewardedVideo> weak = weak_from_this();
    auto raise = [weak](bool reward) {
      if (auto self = weak.lock()) (reward ? self->onAdRewarded : self->onAdClosed).raise();
    };
    // The worker keeps the order of scheduling, so a watched video gives rewarded then closed when
    // rewardFirst is set, and closed then rewarded when it is not. A skipped one gives closed
    // only.
    if (watched && rewardFirst) context_->worker.schedule(0, [raise] { raise(true); });
    context_->worker.schedule(0, [raise] { raise(false); });
    if (watched && !rewardFirst) context_->worker.schedule(0, [raise] { raise(true); });
  }
};

class SandboxBanner final : public PrimaryBanner, public SandboxPrimaryAd<SandboxBanner> {
 public:
  explicit SandboxBanner(std::shared_ptr<SandboxContext> context)
      : SandboxPrimaryAd(std::move(context), SandboxAdState::Reload::OnlyWhenIdle) {}

  void loadAd(const AdRequest&) override { startLoad(); }

  void destroy() override { destroyNow(); }

 private:
  friend SandboxPrimaryAd;
  void loadEnded(bool filled) {
    // A filled banner goes straight to the screen: there is no separate show step and no event.
    if (filled) postToGameThread([self = shared_from_this()] { self->openOnGameThread(); });
  }

  void openOnGameThread() {
    // Destroyed after the load finished but before this ran: it must not appear.
    if (!state_.is(Phase::Loaded)) return;
    if (!overlay_) overlay_ = openSandboxBanner("Test banner - sandbox, primary network");
  }
};

}  // namespace

SandboxPrimaryAdSdk::SandboxPrimaryAdSdk(const SandboxAdSettings& settings)
    : context_(std::make_shared<SandboxContext>(settings)),
      rewarded_(std::make_shared<SandboxRewardedVideo>(context_)) {}

// Stopped explicitly because ads handed out earlier share the context and can keep it, and its
// worker, alive after the network.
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
