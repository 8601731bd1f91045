// While a full-screen overlay takes the input (an ad on screen), the game scene's time stands
// still, as a phone pauses an app under a full-screen ad; real time goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

struct Waiter : BehaviourOf<Waiter> {
  std::vector<std::string> log;
  int frames = 0;
  void onFrame() override { ++frames; }
  Sequence gameWait(double seconds) {
    co_await waitSeconds(seconds);
    log.push_back("game");
  }
  Sequence realWait(double seconds) {
    co_await waitRealSeconds(seconds);
    log.push_back("real");
  }
  using Behaviour::startRepeating;
  using Behaviour::startSequence;
};

struct OverlayTime : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{0.1};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  Waiter* waiter = nullptr;
  void SetUp() override {
    resetOverlayScene();
    waiter = &scene.create("bomb").add<Waiter>();
    scene.finishBuild();
  }
  void TearDown() override { resetOverlayScene(); }
};

TEST_F(OverlayTime, GameTimeStandsStillWhileTheOverlayCapturesInput) {
  scene.setTimeScale(3.5);
  loop.runFrame();
  int fires = 0;
  waiter->startRepeating([&] { ++fires; }, 0.35, 0.35);
  waiter->startSequence(waiter->gameWait(0.35));
  waiter->startSequence(waiter->realWait(0.5));
  const uint64_t ticks = loop.physicsSteps();
  const double game = scene.time().gameSeconds;
  const double real = scene.time().realSeconds;

  setOverlayCapturesInput(true);  // a full-screen ad opens
  loop.runFrames(10);
  EXPECT_EQ(scene.time().gameSeconds, game);
  EXPECT_EQ(scene.time().frameSeconds, 0);
  EXPECT_EQ(loop.physicsSteps(), ticks) << "no physics ticks under the ad";
  EXPECT_EQ(fires, 0) << "no game-time timers";
  EXPECT_EQ(waiter->log, (std::vector<std::string>{"real"})) << "real-time waits go on";
  EXPECT_NEAR(scene.time().realSeconds - real, 1.0, 1e-9);
  EXPECT_EQ(waiter->frames, 11) << "the scene still runs its frames";
  EXPECT_EQ(scene.time().timeScale, 3.5) << "the game's own time scale is left alone";

  setOverlayCapturesInput(false);  // closed: game time goes on from where it stood
  loop.runFrame();
  EXPECT_NEAR(scene.time().gameSeconds, game + 0.35, 1e-9);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(waiter->log, (std::vector<std::string>{"real", "game"}));
  EXPECT_GT(loop.physicsSteps(), ticks);
}

}  // namespace
}  // namespace tg
