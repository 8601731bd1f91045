#pragma once
// A headless scene with real physics for the physics tests: build, then run frames of
// 1/60 real second through the real frame loop.
#include <map>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace tg::testing {

class PhysicsTestScene {
 public:
  explicit PhysicsTestScene(double timeScale = 1) : scene_(SceneSettings{"physics-test", 1080, 1920}) {
    scene_.setTimeScale(timeScale);
  }

  Scene& scene() { return scene_; }
  ScriptedInput& input() { return input_; }
  PhysicsWorld& world() { return scene_.system<PhysicsWorld>(); }

  GameObject& ground(float topY = 0) {
    GameObject& g = scene_.create("Ground");
    g.transform().setPosition({0, topY - 0.5f, 0});
    g.transform().setLocalScale({40, 1, 40});
    g.add<BoxCollider>();
    return g;
  }
  GameObject& box(std::string name, Vec3 at, Vec3 scale = {1, 1, 1}, RigidBodySettings body = {}) {
    GameObject& b = scene_.create(std::move(name));
    b.transform().setPosition(at);
    b.transform().setLocalScale(scale);
    b.add<BoxCollider>();
    b.add<RigidBody>(body);
    return b;
  }

  void start() {
    if (scene_.building()) scene_.finishBuild();
    loop_ = std::make_unique<FrameLoop>(scene_, clock_, input_);
    loop_->setUseOverlay(false);
  }
  void frames(int n) {
    if (!loop_) start();
    loop_->runFrames(n);
  }
  void seconds(double realSeconds) { frames(int(realSeconds * 60 + 0.5)); }
  // Runs frames until `done` holds or `maxRealSeconds` passed; true when it held.
  template <class F>
  bool until(F&& done, double maxRealSeconds) {
    for (int i = 0; i < int(maxRealSeconds * 60); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

 private:
  Scene scene_;
  ManualFrameClock clock_{1.0 / 60.0};
  ScriptedInput input_;
  std::unique_ptr<FrameLoop> loop_;
};

// Contact reports seen by one object, kept apart from it so that they can be read after the
// object is gone.
struct ContactTally {
  int begins = 0, ends = 0, open = 0, lowest = 0;
  std::map<std::string, int> beginsWith, endsWith;
};

// Counts contact reports per other object and remembers the lowest open count it saw.
class ContactCounter : public BehaviourOf<ContactCounter> {
 public:
  std::shared_ptr<ContactTally> tally = std::make_shared<ContactTally>();
  void onContactBegin(GameObject& other) override {
    ++tally->begins;
    ++tally->open;
    ++tally->beginsWith[other.name()];
  }
  void onContactEnd(GameObject& other) override {
    ++tally->ends;
    --tally->open;
    tally->lowest = std::min(tally->lowest, tally->open);
    ++tally->endsWith[other.name()];
  }
};

}  // namespace tg::testing
