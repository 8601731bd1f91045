// A banner goes with the scene that showed it: when that scene ends the banner is hidden, so
// the next scene does not find it over its own screen; a banner the next scene shows itself,
// or one shown outside any scene's frame, is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "tests/services/ad_test_fixture.h"

namespace tg {
namespace {

// Runs a call in its scene's frame, as a scene's own behaviour would.
class CallInFrame : public BehaviourOf<CallInFrame> {
 public:
  std::function<void()> call;
  void onFrame() override {
    if (call) std::exchange(call, {})();
  }
};

class BannerWithScene : public AdServicesTest {
 protected:
  BannerWithScene() {
    Core::InitializeAds();
    MediationAds::InitializeAds();
  }
  // A running scene that makes `call` in its first frame.
  struct Running {
    explicit Running(std::function<void()> call) {
      scene->create("Caller").add<CallInFrame>().call = std::move(call);
      scene->finishBuild();
      loop->runFrame();
    }
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    ManualFrameClock clock{1.0 / 60.0};
    NoInput input;
    std::unique_ptr<FrameLoop> loop = std::make_unique<FrameLoop>(*scene, clock, input);
  };
};

TEST_F(BannerWithScene, PrimaryBannerIsHiddenWhenItsSceneEnds) {
  auto path = std::make_unique<Running>([] { Core::ShowAdBanner(); });
  ASSERT_EQ(primary->banners().size(), 1u);
  const auto first = primary->banners()[0];
  EXPECT_EQ(first->destroys, 0) << "shown while its scene runs";
  path.reset();
  EXPECT_EQ(first->destroys, 1);
}

TEST_F(BannerWithScene, TheNextScenesOwnPrimaryBannerStays) {
  auto first = std::make_unique<Running>([] { Core::ShowAdBanner(); });
  auto second = std::make_unique<Running>([] { Core::ShowAdBanner(); });
  ASSERT_EQ(primary->banners().size(), 2u);
  const auto own = primary->banners()[1];
  first.reset();
  EXPECT_EQ(own->destroys, 0) << "the first scene's banner was replaced already";
  second.reset();
  EXPECT_EQ(own->destroys, 1);
}

TEST_F(BannerWithScene, APrimaryBannerShownOutsideAnyFrameBelongsToNoScene) {
  Core::ShowAdBanner();
  const auto banner = primary->banners().back();
  auto other = std::make_unique<Running>([] {});
  other.reset();
  EXPECT_EQ(banner->destroys, 0);
}

TEST_F(BannerWithScene, MediationBannerIsHiddenWhenItsSceneEndsUnlessAskedForAgain) {
  auto first = std::make_unique<Running>([] { MediationAds::ShowAdBanner(); });
  first.reset();
  EXPECT_EQ(mediation->bannerHides, 1);
  auto second = std::make_unique<Running>([] { MediationAds::ShowAdBanner(); });
  auto third = std::make_unique<Running>([] { MediationAds::ShowAdBanner(); });
  second.reset();
  EXPECT_EQ(mediation->bannerHides, 1) << "the third scene asked for the banner since";
  third.reset();
  EXPECT_EQ(mediation->bannerHides, 2);
}

}  // namespace
}  // namespace tg
