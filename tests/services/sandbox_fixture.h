#pragma once
// The sandbox networks installed for real, in a running game scene with the overlay on top.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/services/ad_test_fixture.h"
#include "platform/ads/sandbox_mediation_ad_sdk.h"
#include "platform/ads/sandbox_overlay.h"
#include "platform/ads/sandbox_primary_ad_sdk.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"

namespace tg {

// Counts the frames in which the game scene saw a touch.
class TouchCounter : public BehaviourOf<TouchCounter> {
 public:
  int framesWithTouches = 0;
  void onFrame() override {
    if (input().touchCount() > 0) ++framesWithTouches;
  }
};

class SandboxTest : public AdServicesTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  SandboxTest() {
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
  }
  ~SandboxTest() override {
    // The networks join their threads before the platform doubles go.
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
    sandboxPrimary.reset();
    sandboxMediation.reset();
  }

  void install(SandboxAdSettings settings) {
    settings.randomSeed = 7;
    sandboxPrimary = std::make_shared<SandboxPrimaryAdSdk>(settings);
    sandboxMediation = SandboxMediationAdSdk::create(settings);
    setPrimaryAdSdk(sandboxPrimary);
    setMediationAdSdk(sandboxMediation);
    touches = &scene.create("game").add<TouchCounter>();
    scene.finishBuild();
  }
  static SandboxAdSettings quick() {
    SandboxAdSettings s;
    s.loadDelaySeconds = 0;
    s.retryAfterNoFillSeconds = 0.5;
    return s;
  }
  bool quiet() const {
    return (!sandboxPrimary || sandboxPrimary->idle()) && (!sandboxMediation || sandboxMediation->idle());
  }
  // Lets the network threads finish what they have, then runs one frame for what they posted.
  void settle() {
    ASSERT_TRUE(eventually([this] { return quiet(); }));
    loop.runFrame();
    ASSERT_TRUE(eventually([this] { return quiet(); }));
  }
  void runSeconds(double seconds) { loop.runFrames(static_cast<int>(seconds / kFrame + 0.5)); }
  std::vector<GameObject*> overlayObjectsNamed(const char* name) {
    std::vector<GameObject*> found;
    for (GameObject* o : overlayScene().objects())
      if (o->name() == name) found.push_back(o);
    return found;
  }

  std::shared_ptr<SandboxPrimaryAdSdk> sandboxPrimary;
  std::shared_ptr<SandboxMediationAdSdk> sandboxMediation;
  Scene scene;
  ManualFrameClock clock{kFrame};
  ScriptedInput script;
  FrameLoop loop{scene, clock, script};
  TouchCounter* touches = nullptr;
};

}  // namespace tg
