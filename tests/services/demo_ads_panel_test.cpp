// The demo's ad panel in a running scene, pressed with scripted taps, on the scripted networks.
#include <gtest/gtest.h>

#include <string>

#include "tests/services/ad_test_fixture.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "scenes/demo/demo_ads_panel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

// Presses the demo panel's buttons through the real input path and checks the outcome on the fake
// networks' counters and in the panel's status text. The fixture constructor builds the panel and
// runs one frame before any test body. press() then turns a button name into a screen position,
// scripts a tap there and runs enough frames for the panel to react, so a test can read the
// results straight after it.
constexpr double kFrame = 1.0 / 60.0;

class DemoPanel : public AdServicesTest {
 protected:
  DemoPanel() {
    buildDemoAdsPanel(scene);
    scene.finishBuild();
    loop.setUseOverlay(false);
    loop.runFrame();
    panel = scene.findByName("DemoAdsPanel")->get<DemoAdsPanel>();
  }
  void press(const char* button) {
    GameObject* o = scene.findByName("DemoAdsPanel")->findChild(button);
    ASSERT_TRUE(o) << button;
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene.screenSize());
    // The tap is set 0.05 s ahead, about three frames, at the middle of the button's rectangle.
    // The twelve frames that follow last 0.2 s and so include it.
    script.tap(scene.time().realSeconds + 0.05, (r.min + r.max) * 0.5f);
    loop.runFrames(12);
  }
  std::string statusText() { return panel->status->text(); }

  Scene scene;
  ManualFrameClock clock{kFrame};
  ScriptedInput script;
  FrameLoop loop{scene, clock, script};
  DemoAdsPanel* panel = nullptr;
};

TEST_F(DemoPanel, StartsTheServicesAsAGameSceneDoes) {
  EXPECT_TRUE(panel->servicesStarted());
  EXPECT_EQ(platform.store().keys().size(), 8u) << "first-start preferences";
  EXPECT_EQ(primary->initializations, 1);
  EXPECT_EQ(mediation->inits, 1);
  EXPECT_EQ(mediation->interstitialLoads, 1);
  EXPECT_EQ(primaryAdSdk(), primary) << "installed networks are kept";
}

TEST_F(DemoPanel, RewardedButtonRunsTheHandshakeAndShowsItsOutcome) {
  mediation->rewardedAvailable = true;
  press("RewardedButton");
  EXPECT_EQ(mediation->rewardedShows, 1);
  EXPECT_NE(statusText().find("waiting"), std::string::npos) << statusText();
  // The reward is raised before the close, and both come from another thread. Frames must run
  // before the status is read.
  onOtherThread([&] {
    mediation->rewardedVideoAdRewarded.raise({});
    mediation->rewardedVideoAdClosed.raise();
  });
  loop.runFrames(30);
  EXPECT_NE(statusText().find("earned"), std::string::npos) << statusText();

  mediation->rewardedAvailable = false;
  press("RewardedButton");
  EXPECT_NE(statusText().find("none"), std::string::npos) << statusText();
}

TEST_F(DemoPanel, BannerButtonShowsAndHidesThePrimaryBanner) {
  press("BannerButton");
  ASSERT_EQ(primary->banners().size(), 1u);
  EXPECT_EQ(primary->banners()[0]->loads, 1);
  press("BannerButton");
  EXPECT_EQ(primary->banners()[0]->destroys, 1);
  EXPECT_FALSE(panel->bannerShown());
}

TEST_F(DemoPanel, InterstitialButtonGoesThroughTheGateAndTheCooldown) {
  mediation->interstitialReady = true;
  press("InterstitialButton");
  EXPECT_EQ(mediation->interstitialShows, 1);
  // Only a fraction of a second has passed since the first press, so the cooldown still holds: the
  // count stays at 1 and the status mentions the wait.
  press("InterstitialButton");
  EXPECT_EQ(mediation->interstitialShows, 1);
  EXPECT_NE(statusText().find("minute"), std::string::npos) << statusText();
  press("OnArrivalButton");
  EXPECT_EQ(primary->interstitials().size(), 1u);
}

TEST(DemoPanelWithoutPlatform, ShowsItsControlsButStartsNothing) {
  PlatformServices saved = platform();
  // The services are global, so they are put back at the end. The inner block destroys the scene
  // first, so its whole life passes without a platform.
  platform() = PlatformServices{};
  {
    Scene scene;
    buildDemoAdsPanel(scene);
    scene.finishBuild();
    ManualFrameClock clock(kFrame);
    ScriptedInput script;
    FrameLoop loop(scene, clock, script);
    loop.setUseOverlay(false);
    loop.runFrames(3);
    auto* panel = scene.findByName("DemoAdsPanel")->get<DemoAdsPanel>();
    EXPECT_FALSE(panel->servicesStarted());
    // Nothing is checked after these two calls; the test passes if they return normally with no
    // services started.
    panel->requestReward();
    panel->toggleBanner();
  }
  platform() = saved;
}

}  // namespace
}  // namespace tg
