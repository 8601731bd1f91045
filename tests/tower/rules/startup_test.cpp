// The controller's start-up: both ad services started when ads are on (the finish screen's
// interstitial and the rewarded bonuses go through the mediation service), the first-start
// preferences, the time scale, the screen units, the bomb window in game seconds and a first
// tower even without the screens.
#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"
#include "tests/support/scripted_ad_sdks.h"
#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

class StartUp : public TowerRigTest {
 protected:
  StartUp() {
    setPrimaryAdSdk(primary);
    setMediationAdSdk(mediation);
  }
  ~StartUp() override {
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
  }
  std::shared_ptr<ScriptedPrimaryAdSdk> primary = std::make_shared<ScriptedPrimaryAdSdk>();
  std::shared_ptr<ScriptedMediationAdSdk> mediation = std::make_shared<ScriptedMediationAdSdk>();
};

TEST_F(StartUp, StartsBothAdServicesThenTheMatchSetUp) {
  useAds = true;
  build();
  EXPECT_EQ(primary->initializations, 1);
  EXPECT_EQ(mediation->inits, 1);
  EXPECT_GE(mediation->interstitialLoads, 1) << "an interstitial on its way for the first finish screen";
  EXPECT_EQ(prefs().getInt(keys::ownedSkin(0)), 1) << "first-start preferences written";
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
  EXPECT_FLOAT_EQ(gc->screenPercentX, 10.8f);
  EXPECT_FLOAT_EQ(gc->screenPercentY, 19.2f);
  EXPECT_EQ(gc->minGameTime, 262);
  EXPECT_EQ(gc->maxGameTime, 525);
  EXPECT_EQ(gc->gameStatus, GameStatus::Config);
  EXPECT_EQ(gc->allBlocks.size(), 36u) << "the tower stands without the screens";
  EXPECT_FALSE(gc->UI) << "no screens in the rig";
  EXPECT_TRUE(rig.boomDecoration->activeSelf());
  EXPECT_FALSE(rig.classicDecoration->activeSelf());
}

TEST_F(StartUp, LeavesTheAdNetworksAloneWithAdsOff) {
  build();
  EXPECT_EQ(primary->initializations, 0);
  EXPECT_EQ(mediation->inits, 0);
  EXPECT_EQ(mediation->interstitialLoads, 0);
}

}  // namespace
}  // namespace tg::testing
