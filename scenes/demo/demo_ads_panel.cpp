/*
 * The panel is built first as plain objects, and its services start only on the behaviour's first
 * frame. Button clicks and reward callbacks change two stored texts, and refreshStatus() joins
 * them into the status label on every frame, so callbacks need not touch the label. Until the
 * services have started, each action returns at once.
 */
#include "scenes/demo/demo_ads_panel.h"

#include <cmath>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/sandbox_ad_networks.h"
#include "services/core.h"
#include "platform/core/platform_services.h"
#include "services/mediation_ads.h"
#include "services/rewarded_requester.h"
#include "services/rewarded_status.h"
#include "platform/sys/settings.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {

constexpr Color kPanel{0.12f, 0.14f, 0.19f, 1};
constexpr Color kButton{0.22f, 0.45f, 0.85f, 1};
constexpr Color kText{1, 1, 1, 1};

// Returns the caption's label, not the button, so that a caller can change the text later, as the
// banner button does.
Label& addButton(Scene& scene, GameObject& panel, const char* name, Vec2 anchor, std::string caption,
                 std::function<void()> onClick) {
  GameObject& button = scene.create(name, &panel);
  button.add<RectTransform>().at(anchor, {0, 0}, {480, 96});
  button.add<Image>().setColor(kButton);
  button.add<Button>().onClick = std::move(onClick);
  styleButton(button);
  GameObject& text = scene.create("Caption", &button);
  text.add<RectTransform>().stretch(6);
  return addLabel(text, caption, 38, kText);
}

}  // namespace

void buildDemoAdsPanel(Scene& scene) {
  // Along the bottom, above where the banners appear.
  GameObject& panel = makeCard(scene, nullptr, "DemoAdsPanel", {0.5f, 0}, {0, 400}, {1040, 420}, kPanel);
  DemoAdsPanel& behaviour = panel.add<DemoAdsPanel>();
  RewardedRequester& requester = panel.add<RewardedRequester>();
  requester.pollRealSeconds = 0.25;
  behaviour.requester = &requester;

  GameObject& title = scene.create("Title", &panel);
  title.add<RectTransform>().at({0.5f, 1}, {0, -40}, {1000, 60});
  addLabel(title, "Ads - sandbox networks", 42, kText, true);

  // The click handlers keep a reference to the object and look the behaviour up at each click, so
  // a click that finds no panel does nothing.
  ObjectRef self(&panel);
  auto call = [self](void (DemoAdsPanel::*action)()) {
    return [self, action] {
      if (GameObject* o = self.get())
        if (auto* p = o->get<DemoAdsPanel>()) (p->*action)();
    };
  };
  // Anchors are fractions of the 1040x420 card: columns at 0.26 and 0.74 lie about 499 apart,
  // leaving some 19 between buttons 480 wide, and rows at 0.66 and 0.38 lie about 118 apart for a
  // height of 96.
  addButton(scene, panel, "InterstitialButton", {0.26f, 0.66f}, "Interstitial", call(&DemoAdsPanel::showInterstitial));
  addButton(scene, panel, "RewardedButton", {0.74f, 0.66f}, "Rewarded video", call(&DemoAdsPanel::requestReward));
  behaviour.bannerCaption =
      &addButton(scene, panel, "BannerButton", {0.26f, 0.38f}, "Show banner", call(&DemoAdsPanel::toggleBanner));
  addButton(scene, panel, "OnArrivalButton", {0.74f, 0.38f}, "Interstitial on arrival",
            call(&DemoAdsPanel::showInterstitialOnArrival));

  GameObject& status = scene.create("Status", &panel);
  status.add<RectTransform>().at({0.5f, 0}, {0, 60}, {1000, 90});
  behaviour.status = &addLabel(status, "", 32, kText);
}

void DemoAdsPanel::onFirstFrame() {
  // The program installs its platform services at start; a scene built without them (a bare
  // test) shows the controls but starts nothing.
  if (!platform().store || !platform().utc || !platform().settings) {
    if (Label* s = status.get()) s->setText("Ad services are not available here");
    // started_ stays false here, which keeps every action idle and stops refreshStatus() from
    // writing over this message.
    return;
  }
  // The networks are put in place before either ad service is initialised, and the preload comes
  // after its service's start.
  installSandboxAdNetworksIfMissing(settings());
  Core::InitPreferences();
  Core::InitializeAds();
  MediationAds::InitializeAds();
  MediationAds::PreloadInterstitial();
  started_ = true;
  if (RewardedRequester* r = requester.get()) {
    ObjectRef self(&gameObject());
    // The callbacks may run long after this frame, so they find the panel anew each time and skip
    // the update when it has gone.
    auto panel = [self]() -> DemoAdsPanel* {
      GameObject* o = self.get();
      return o ? o->get<DemoAdsPanel>() : nullptr;
    };
    // Only the text is stored; a grant for type 1 reads "Reward: earned (type 1)" from the next
    // refresh on.
    r->grant = [panel](int32_t type) {
      if (auto* p = panel()) p->rewardText_ = "Reward: earned (type " + std::to_string(type) + ")";
    };
    r->giveBack = [panel] {
      if (auto* p = panel()) p->rewardText_ = "Reward: none (closed early or no video)";
    };
  }
  refreshStatus();
}

void DemoAdsPanel::onFrame() { refreshStatus(); }

void DemoAdsPanel::showInterstitial() {
  if (!started_) return;
  // The pacing gate is asked first and the cooldown only if it allows, so the status names the
  // first rule that held the interstitial back.
  if (!Core::AllowInterstitial(0)) {
    interstitialText_ = "Interstitial: held back by the pacing gate";
  } else if (MediationAds::InterstitialInCooldown()) {
    interstitialText_ = "Interstitial: one minute between two";
  } else {
    auto sdk = mediationAdSdk();
    // Readiness is read before the show call, so the text describes the state at the click. An
    // empty text removes the status line's second row.
    interstitialText_ = sdk && sdk->isInterstitialReady() ? "" : "Interstitial: not loaded yet";
    MediationAds::ShowPreloadedInterstitial();
  }
}

void DemoAdsPanel::showInterstitialOnArrival() {
  if (!started_) return;
  interstitialText_ = "";
  Core::ShowAdInterstitial();
}

void DemoAdsPanel::requestReward() {
  if (!started_) return;
  if (RewardedRequester* r = requester.get()) {
    // A click while a request is already waiting leaves the text as it is; the request itself is
    // passed on either way, with type 1.
    if (readRewardStatus() != static_cast<int32_t>(RewardedStatus::Waiting)) rewardText_ = "Reward: waiting for the video";
    r->RequestRewarded(1);
  }
}

void DemoAdsPanel::toggleBanner() {
  if (!started_) return;
  bannerShown_ = !bannerShown_;
  if (bannerShown_) {
    Core::ShowAdBanner();
  } else {
    Core::HideBanner();
  }
  // The caption names what the next click will do, so it is the opposite of the state just set.
  if (Label* caption = bannerCaption.get()) caption->setText(bannerShown_ ? "Hide banner" : "Show banner");
}

void DemoAdsPanel::refreshStatus() {
  Label* s = status.get();
  if (!s || !started_) return;
  std::string line = rewardText_;
  if (!interstitialText_.empty()) line += "\n" + interstitialText_;
  s->setText(line);
}

}  // namespace tg
