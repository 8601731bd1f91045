#pragma once
// The real tower scene, headless, with scripted touches, the real physics and the 1/60 s
// frame clock: helpers to find screens and blocks, tap controls, press and drag blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tower/block_controller.h"
#include "tower/cam_controller.h"
#include "services/core.h"
#include "platform/core/camera.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scripted_input.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "tests/support/test_platform.h"
#include "scenes/tower/tower_scene.h"
#include "platform/ui/rect_transform.h"
#include "tower/game_config.h"

namespace tg {

class TowerPlay : public ::testing::Test {
 protected:
  // `tutorialDone` leaves the one-time tutorial out of the way; `source` replaces the script
  // as the frames' input (a real window's events).
  void open(int width = 1080, int height = 1920, bool tutorialDone = true, InputSource* source = nullptr) {
    Core::resetForTests();
    MatchSetup::Config = gameConfig{};
    MediationAds::resetForTests();
    MatchSetup::Config = gameConfig{};
    if (tutorialDone) platform_.store().setInt(keys::kTutorialDone, 1);
    // Sound effects on, so that the audio log shows the clicks.
    if (!platform_.store().hasKey(keys::kSoundEffects)) platform_.store().setInt(keys::kSoundEffects, 1);
    scene_ = std::make_unique<Scene>(SceneSettings{"tower", width, height});
    buildTowerScene(*scene_);
    scene_->finishBuild();
    loop_ = std::make_unique<FrameLoop>(*scene_, clock_, source ? *source : static_cast<InputSource&>(script_));
    loop_->setUseOverlay(false);
    gc()->useAds = false;
    frames(2);
  }
  void TearDown() override {
    loop_.reset();
    scene_.reset();
    MatchSetup::Config = gameConfig{};
  }

  Scene& scene() { return *scene_; }
  gameController* gc() { return scene_->findByTag("GameController")->get<gameController>(); }
  interfaceController* ui() { return scene_->findByTag("interfaceController")->get<interfaceController>(); }
  Camera* camera() { return Camera::main(*scene_); }
  camController* rig() { return camera()->gameObject().get<camController>(); }
  double now() const { return scene_->time().realSeconds; }
  void frames(int n) { loop_->runFrames(n); }
  void seconds(double real) { frames(int(real * 60 + 0.5)); }
  int coins() { return platform_.store().getInt(keys::kCoins); }
  bool shown(const char* panelName) {
    GameObject* p = scene_->findByName(panelName);
    return p && p->activeInHierarchy();
  }

  // The centre of a named interface element, in pixels.
  Vec2 centreOf(const std::string& name) {
    GameObject* o = scene_->findByName(name);
    EXPECT_TRUE(o) << name;
    if (!o) return {0, 0};
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene_->screenSize());
    return (r.min + r.max) * 0.5f;
  }
  // Taps a named control and lets the frames of the tap run.
  void tap(const std::string& name) {
    script_.tap(now() + 0.01, centreOf(name), 7, 0.05);
    frames(8);
  }
  void pressKey(Key k) {
    script_.key(now() + 0.01, k, 0.05);
    frames(6);
  }

  // Opens a match from the setup screen with its Start button.
  void startMatch(bool alone = true) {
    if (alone) tap("Play alone");
    tap("Start");
    ASSERT_EQ(gc()->gameStatus, GameStatus::Playing);
    seconds(1.5);  // the camera settles at its height
  }

  // A block that a player may pull and whose centre is in plain view: the block nearest the
  // camera on a low floor.
  GameObject* pullableBlock(int floor = 3) {
    for (const ObjectRef& r : gc()->allBlocks)
      if (GameObject* b = r.get())
        if (auto* bc = b->get<blockController>(); bc->floorIndex == floor && bc->floorPos == 1) return b;
    return nullptr;
  }
  // The world direction along the block's length that points towards the camera's side.
  Vec3 outward(const GameObject& block) {
    Vec3 d = block.transform().rotation() * Vec3{1, 0, 0};
    d.y = 0;
    d = glm::normalize(d);
    return glm::dot(d, Vec3{1, 0, 1}) > 0 ? -d : d;
  }
  Vec2 screenOf(Vec3 world) {
    const Vec3 s = camera()->worldToScreen(world, scene_->screenSize());
    return {s.x, s.y};
  }
  // The screen point that the drag turns into the block standing at `world` (x and z; the
  // drag keeps the height): on the picked-up block's depth plane, on the camera's ray.
  Vec2 dragPointFor(Vec3 world, float depth) {
    const Transform& t = camera()->transform();
    const Vec3 f = t.forward();
    // y such that the point lies at `depth` in front of the camera.
    const Vec3 c = t.position();
    const float y = c.y + (depth - (world.x - c.x) * f.x - (world.z - c.z) * f.z) / f.y;
    return screenOf({world.x, y, world.z});
  }

  // Presses the block, holds for `holdSeconds`, then drags it `distance` outwards in
  // `moveSeconds`; releases after `releaseAfter` more seconds (negative: keeps holding).
  // Runs the frames up to the end of the drag.
  void pressAndDrag(GameObject& block, float distance, double holdSeconds = 0.7, double moveSeconds = 1.0,
                    double releaseAfter = 0.2, int64_t finger = 1) {
    using K = InputEvent::Kind;
    const Vec3 start = block.transform().position();
    const Vec2 from = screenOf(start);
    const float depth = camera()->worldToScreen(start, scene_->screenSize()).z;
    const Vec3 out = outward(block);
    const double t0 = now() + 0.01;
    script_.at(t0, finger == Input::kMouseFingerId ? mouse(K::MouseDown, from) : fingerEvent(K::FingerDown, finger, from));
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = dragPointFor(start + out * (distance * float(i) / float(steps)), depth);
      const double t = t0 + holdSeconds + moveSeconds * double(i) / steps;
      script_.at(t, finger == Input::kMouseFingerId ? mouse(K::MouseMove, p) : fingerEvent(K::FingerMove, finger, p));
    }
    lastDragEnd_ = dragPointFor(start + out * distance, depth);
    dragStart_ = start;
    dragDepth_ = depth;
    if (releaseAfter >= 0) {
      const double t = t0 + holdSeconds + moveSeconds + releaseAfter;
      script_.at(t, finger == Input::kMouseFingerId ? mouse(K::MouseUp, lastDragEnd_)
                                                    : fingerEvent(K::FingerUp, finger, lastDragEnd_));
    }
    seconds(holdSeconds + moveSeconds + 0.05);
  }
  void releaseFinger(int64_t finger = 1) {
    script_.at(now() + 0.01, fingerEvent(InputEvent::Kind::FingerUp, finger, lastDragEnd_));
    frames(3);
  }
  static InputEvent fingerEvent(InputEvent::Kind k, int64_t id, Vec2 p) {
    InputEvent e;
    e.kind = k;
    e.id = id;
    e.position = p;
    return e;
  }
  static InputEvent mouse(InputEvent::Kind k, Vec2 p) {
    InputEvent e;
    e.kind = k;
    e.button = 0;
    e.position = p;
    return e;
  }
  static Color faceColour(GameObject& block, const char* face) {
    auto* r = block.findChild(face)->get<MeshRenderer>();
    return r->ownsMaterial() ? r->material().color() : r->sharedMaterial()->color();
  }

  ScopedTestPlatform platform_;
  ScriptedInput script_;
  ManualFrameClock clock_{1.0 / 60};
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
  Vec2 lastDragEnd_{0, 0};
  Vec3 dragStart_{0, 0, 0};  // where the last pressAndDrag picked its block up
  float dragDepth_ = 0;      // and that block's depth then, which the drag keeps
};

}  // namespace tg
