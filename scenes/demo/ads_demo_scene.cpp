/*
 * Builds a camera and the ad panel, then adds a behaviour that works the panel by code through the
 * same methods its buttons call. The banner is tried once, on the first frame; the rewarded video
 * is checked for on each frame until one is available.
 */
#include "scenes/demo/ads_demo_scene.h"

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/core/camera.h"
#include "scenes/demo/demo_ads_panel.h"

namespace tg {

namespace {

class AdsDemoAutoplay : public BehaviourOf<AdsDemoAutoplay> {
 public:
  void onFirstFrame() override {
    if ((panel_ = findPanel()) && panel_->servicesStarted()) panel_->toggleBanner();
  }
  void requiredLinks(RequiredLinks& links) const override { links.foundAtStart("panel", panel_); }
  void onFrame() override {
    if (requested_ || !panel_ || !panel_->servicesStarted()) return;
    auto sdk = mediationAdSdk();
    if (sdk && sdk->isRewardedVideoAvailable()) {
      // Set before the request, so later frames return early and only one video is asked for.
      requested_ = true;
      panel_->requestReward();
    }
  }

 private:
  DemoAdsPanel* findPanel() const {
    GameObject* o = scene().findByName("DemoAdsPanel");
    return o ? o->get<DemoAdsPanel>() : nullptr;
  }
  DemoAdsPanel* panel_ = nullptr;
  bool requested_ = false;
};

}  // namespace

void buildAdsDemoScene(Scene& scene) {
  GameObject& camera = scene.create("Main Camera");
  camera.setTag("MainCamera");
  camera.add<Camera>().background = Color{0.36f, 0.55f, 0.72f, 1};
  camera.transform().setLocalPosition({0, 3, -10});
  buildDemoAdsPanel(scene);
  scene.create("Autoplay").add<AdsDemoAutoplay>();
}

}  // namespace tg
