#pragma once
// The demo scene's ad controls: it starts the shared services as a game scene does (first-
// start preferences, both ad services on the sandbox networks) and offers a control for each
// kind of ad and for a rewarded request through the handshake, with a status line.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace tg {

class Label;
class RewardedRequester;

void buildDemoAdsPanel(Scene& scene);

// The panel's behaviour (on the object "DemoAdsPanel"), for scenes that drive it by code.
class DemoAdsPanel : public BehaviourOf<DemoAdsPanel> {
 public:
  Ref<Label> status;
  Ref<Label> bannerCaption;
  Ref<RewardedRequester> requester;

  void onFirstFrame() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("status", status).fromScene("bannerCaption", bannerCaption).fromScene("requester", requester);
  }

  bool servicesStarted() const { return started_; }
  // The games' interstitial point: the pacing gate, then the mediation service's cooldown.
  void showInterstitial();
  // The primary service's interstitial that shows itself on arrival.
  void showInterstitialOnArrival();
  void requestReward();
  void toggleBanner();
  bool bannerShown() const { return bannerShown_; }

 private:
  void refreshStatus();
  bool started_ = false;
  bool bannerShown_ = false;
  std::string rewardText_ = "Reward: none asked yet";
  std::string interstitialText_;
};

}  // namespace tg
