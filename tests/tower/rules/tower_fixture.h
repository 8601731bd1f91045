#pragma once
// The tower game's playing field (ground, plinth, block template, controller) in a headless
// scene with the real physics and the real frame loop, without its screens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tower/block_controller.h"
#include "services/core.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "tower/game_controller.h"
#include "services/mediation_ads.h"
#include "platform/physics/rigid_body.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "tests/support/test_platform.h"
#include "tower/tower_autoplayer.h"
#include "scenes/tower/tower_rig.h"
#include "tower/game_config.h"

namespace tg::testing {

// Runs a call in the frame phase of the next frame, as a control's handler would.
class InFrame : public BehaviourOf<InFrame> {
 public:
  std::function<void()> call;
  void onFrame() override {
    if (!call) return;
    auto f = std::move(call);
    call = nullptr;
    f();
  }
};

class TowerRigTest : public ::testing::Test {
 protected:
  TowerRigTest() {
    resetOverlayScene();
    Core::resetForTests();
    MatchSetup::Config = gameConfig{};
    MediationAds::resetForTests();
  }
  ~TowerRigTest() override {
    loop_.reset();
    scene_.reset();
    resetOverlayScene();
    Core::resetForTests();
    MatchSetup::Config = gameConfig{};
    MediationAds::resetForTests();
  }

  // Builds the rig with `config` as the match set-up and runs the controller's start-up
  // (the tower is built in the first frame, the blocks start in the second).
  void build(gameConfig config = {}, TowerRigSettings settings = {}) {
    MatchSetup::Config = config;
    settings.useAds = useAds;
    rig = buildTowerRig(*scene_, settings);
    gc = rig.controller;
    scene_->finishBuild();
    loop_ = std::make_unique<FrameLoop>(*scene_, clock_, input_);
    loop_->setUseOverlay(useOverlay);
    frames(2);
  }
  // A scripted player on every human seat.
  TowerAutoplayer& addAutoplayer(int carelessPercent = 0) {
    GameObject& o = scene_->create("Autoplayer");
    TowerAutoplayer& a = o.add<TowerAutoplayer>();
    a.carelessPercent = carelessPercent;
    return a;
  }

  // `fn` runs inside the next frame, before that frame's sequences resume.
  void duringNextFrame(std::function<void()> fn) {
    if (!inFrame_) inFrame_ = Ref<InFrame>(&scene_->create("In frame").add<InFrame>());
    inFrame_->call = std::move(fn);
    frames(1);
  }
  Scene& scene() { return *scene_; }
  void frames(int n) { loop_->runFrames(n); }
  void realSeconds(double s) { frames(int(s * 60 + 0.5)); }
  template <class F>
  bool until(F&& done, double maxRealSeconds) {
    for (int i = 0; i < int(maxRealSeconds * 60); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  double gameTime() const { return scene_->time().gameSeconds; }

  GameObject* block(size_t i) const { return i < gc->allBlocks.size() ? gc->allBlocks[i].get() : nullptr; }
  static blockController& bcOf(GameObject* o) { return *o->get<blockController>(); }
  int coins() const { return prefs().getInt(keys::kCoins); }

  // Picks `b` up and slides it out of the tower along its length as a finger drags it (the
  // platform's hand following a point moved every frame at its height) until it touches
  // nothing; true when free. The block stays in the hand.
  bool dragOut(GameObject* b, double maxRealSeconds = 4) {
    blockController& bc = bcOf(b);
    bc.pickUp();
    const Vec3 start = b->transform().position();
    const Vec3 along = b->transform().right();
    float travelled = 0;
    const bool freed = until(
        [&] {
          if (bc.CheckIfBlockLiberable() && travelled > 0) return true;
          travelled += float(scene_->time().frameSeconds) * 5;
          b->get<RigidBody>()->setHoldTarget(start + along * travelled);
          return false;
        },
        maxRealSeconds);
    return freed;
  }
  // The hand lets go of the free block it carried, and the block is freed: the turn is
  // finished and paid, the block falls out of the tower and fades out.
  void releaseFree(GameObject* b) {
    blockController& bc = bcOf(b);
    bc.release();
    bc.freeFromTower(/*paid=*/true);
  }
  // A human turn from the first to the last step.
  void humanTurn(GameObject* b) {
    ASSERT_TRUE(dragOut(b)) << "the block came free";
    releaseFree(b);
  }

  bool useOverlay = false;  // run the process-wide overlay scene after each frame
  bool useAds = false;      // the controller starts the installed ad networks
  ScopedTestPlatform platform_;
  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>(SceneSettings{"tower-test", 1080, 1920});
  ManualFrameClock clock_{1.0 / 60.0};
  ScriptedInput input_;
  std::unique_ptr<FrameLoop> loop_;
  TowerRig rig;
  gameController* gc = nullptr;
  Ref<InFrame> inFrame_;
};

}  // namespace tg::testing
