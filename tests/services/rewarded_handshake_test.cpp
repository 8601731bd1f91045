// The rewarded-video handshake in a running scene: a requester polls while the scripted
// mediation network raises its events from another thread.
#include <gtest/gtest.h>

#include <vector>

#include "tests/services/ad_test_fixture.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "services/rewarded_requester.h"

namespace tg {
namespace {

// Runs a RewardedRequester in a frame loop and follows one request from the call to its result.
// The request stores its type and sets the status to -1, MediationAds writes 1 or 0 when the
// network's events arrive from another thread, and the poller reads the status every half second
// and calls grant or giveBack. The two sides meet only in the stored status, so the tests depend
// on when an event falls between two looks. Time moves only as far as a test runs frames.
constexpr double kFrame = 1.0 / 60.0;

class Handshake : public AdServicesTest {
 protected:
  Handshake() {
    GameObject& controller = scene.create("controller");
    requester = &controller.add<RewardedRequester>();
    // Half a second is 30 frames, so the runSeconds(0.6) used below, 36 frames, is long enough for
    // one look.
    requester->pollRealSeconds = 0.5;
    requester->disableControls = [this] { controlsUsable = false; };
    requester->grantedWithoutVideo = [this] { ++grantedWithoutVideo; };
    // Records the type handed over and frees the controls, so tests can check both that a grant
    // happened and how often.
    requester->grant = [this](int32_t type) {
      grants.push_back(type);
      controlsUsable = true;
    };
    requester->giveBack = [this] {
      ++giveBacks;
      controlsUsable = true;
    };
    scene.finishBuild();
    loop.setUseOverlay(false);
    Core::InitPreferences();
    // This has to come before any request: without its handlers ShowRewarded fails at once, even
    // with a video available.
    MediationAds::InitializeAds();
    MediationAds::PreloadInterstitial();
    loop.runFrame();
  }
  // The cast cuts off the fraction, so adding 0.5 rounds to the nearest frame; a quotient of
  // 41.999 for 0.7 seconds would otherwise lose a frame.
  void runSeconds(double seconds) { loop.runFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  Scene scene;
  ManualFrameClock clock{kFrame};
  NoInput input;
  FrameLoop loop{scene, clock, input};
  RewardedRequester* requester = nullptr;
  bool controlsUsable = true;
  int grantedWithoutVideo = 0;
  std::vector<int32_t> grants;
  int giveBacks = 0;
};

TEST_F(Handshake, AdsOffGrantsInTheSameFrame) {
  requester->useAds = false;
  requester->RequestRewarded(2);
  EXPECT_EQ(grants, std::vector<int32_t>{2}) << "granted inside the request";
  EXPECT_EQ(grantedWithoutVideo, 1);
  EXPECT_TRUE(controlsUsable);
  EXPECT_EQ(mediation->rewardedShows, 0);
  // Four polling periods pass, enough to show that no poller is left behind to grant a second
  // time.
  runSeconds(2);
  EXPECT_EQ(status(), 1) << "the poller never writes the status";
  EXPECT_EQ(grants.size(), 1u);
}

TEST_F(Handshake, NoVideoGivesTheControlsBackInTheSameFrame) {
  // No video is available, so ShowRewarded writes 0 during the call; the requester sees that at
  // once, gives the controls back and starts no poller.
  requester->RequestRewarded(0);
  EXPECT_EQ(giveBacks, 1);
  EXPECT_TRUE(controlsUsable);
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(status(), 0);
  EXPECT_FALSE(requester->polling());
}

TEST_F(Handshake, RewardThenCloseGrantsExactlyOnce) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(1);
  EXPECT_FALSE(controlsUsable);
  EXPECT_EQ(mediation->rewardedShows, 1);
  EXPECT_EQ(platform.store().getInt(keys::kRewardType), 1);
  EXPECT_EQ(status(), -1);
  // The looks at 0.5 and 1.0 seconds find -1 and keep waiting; the next is due at 1.5. One frame
  // after the events it is still too early, and running another 0.5 seconds passes that look.
  runSeconds(1.3);
  EXPECT_TRUE(requester->polling());
  onOtherThread([&] {
    mediation->rewardedVideoAdRewarded.raise({});
    mediation->rewardedVideoAdClosed.raise();
  });
  loop.runFrame();
  EXPECT_TRUE(grants.empty()) << "the poller acts at its next look, not at the event";
  runSeconds(0.5);
  EXPECT_EQ(grants, std::vector<int32_t>{1});
  EXPECT_TRUE(controlsUsable);
  runSeconds(3);
  EXPECT_EQ(grants.size(), 1u);
  EXPECT_EQ(giveBacks, 0);
  EXPECT_EQ(status(), 1);
}

TEST_F(Handshake, LateRewardAfterThePollerDecidedGrantsNothing) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(0);
  // The look at 0.5 seconds finds -1, the close at 0.7 writes 0, and the look at 1.0 gives the
  // controls back. The reward that follows still writes 1, but no poller is left to act on it.
  runSeconds(0.7);
  onOtherThread([&] { mediation->rewardedVideoAdClosed.raise(); });
  runSeconds(0.6);
  EXPECT_EQ(giveBacks, 1);
  EXPECT_FALSE(requester->polling());
  onOtherThread([&] { mediation->rewardedVideoAdRewarded.raise({}); });
  runSeconds(2);
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(status(), 1) << "holds 1 until the next request";

  requester->RequestRewarded(1);  // a stored 1 does not block a new request
  EXPECT_EQ(mediation->rewardedShows, 2);
  EXPECT_EQ(status(), -1);
  EXPECT_TRUE(requester->polling());
}

TEST_F(Handshake, ARequestWhileOneWaitsChangesNothing) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(0);
  runSeconds(0.3);
  // Counted while the first poller runs, so an unchanged number after the second request proves
  // that it started no other.
  const size_t sequences = scene.sequences().count();
  controlsUsable = true;  // as if a control had been left usable
  requester->RequestRewarded(2);
  EXPECT_FALSE(controlsUsable) << "the controls are disabled all the same";
  EXPECT_EQ(platform.store().getInt(keys::kRewardType), 0);
  EXPECT_EQ(status(), -1);
  EXPECT_EQ(mediation->rewardedShows, 1);
  EXPECT_EQ(scene.sequences().count(), sequences) << "no second poller";
  onOtherThread([&] {
    mediation->rewardedVideoAdRewarded.raise({});
    mediation->rewardedVideoAdClosed.raise();
  });
  runSeconds(0.6);
  EXPECT_EQ(grants, std::vector<int32_t>{0}) << "the running poller ends it, with the first type";
  EXPECT_TRUE(controlsUsable);
}

TEST_F(Handshake, ShowFailedEndsTheRequestWithoutReward) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(0);
  onOtherThread([&] { mediation->rewardedVideoAdShowFailed.raise({}); });
  runSeconds(0.6);
  EXPECT_EQ(giveBacks, 1);
  EXPECT_TRUE(grants.empty());
}

TEST_F(Handshake, ThePollerWaitsInRealTimeWhileTheGameIsPaused) {
  mediation->rewardedAvailable = true;
  // Scaled time stands still from here on, so a poller that waited in game time would never look
  // again and the grant below would not come.
  scene.setTimeScale(0);
  requester->RequestRewarded(1);
  onOtherThread([&] {
    mediation->rewardedVideoAdRewarded.raise({});
    mediation->rewardedVideoAdClosed.raise();
  });
  runSeconds(0.6);
  EXPECT_EQ(grants, std::vector<int32_t>{1});
}

TEST_F(Handshake, AValueOutsideTheStatesEndsThePollerWithoutAction) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(1);
  // 7 is none of the three states -1, 0 and 1. The poller treats it as the end of the wait but
  // calls neither grant nor giveBack.
  platform.store().setInt(keys::kRewardStatus, 7);
  runSeconds(0.6);
  EXPECT_FALSE(requester->polling());
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(giveBacks, 0);
}

TEST_F(Handshake, ThePollerEndsWithItsObject) {
  mediation->rewardedAvailable = true;
  requester->RequestRewarded(1);
  scene.destroy(&requester->gameObject());
  // The frame lets the destruction take effect. From here on the test leaves the requester pointer
  // alone and checks the grants and the scene's sequence count instead.
  loop.runFrame();
  onOtherThread([&] { mediation->rewardedVideoAdRewarded.raise({}); });
  runSeconds(1);
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(scene.sequences().count(), 0u);
}

}  // namespace
}  // namespace tg
