#pragma once
// What the benches that play the real scenes share: a scene loaded from the registry on the
// bench's platform services, with its own frame loop (stepped time, drawn headless while it is
// driven), touches handed in by the bench, taps on named buttons and waits until the tower
// sleeps; and for the tower, the block a player reaches for and the finger's point that holds
// a dragged block somewhere.
#include <memory>
#include <string>

#include "bench/bench_platform.h"
#include "bench/bench_window.h"
#include "path/map_generator.h"
#include "path/path_tags.h"
#include "platform/core/camera.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/overlay.h"
#include "platform/core/scene_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/render/headless_renderer.h"
#include "platform/ui/rect_transform.h"
#include "services/core.h"
#include "services/mediation_ads.h"
#include "services/preference_keys.h"
#include "tower/block_controller.h"
#include "tower/game_config.h"
#include "tower/game_controller.h"

namespace tg::bench {

// A low block that a finger on its centre reaches, which a player would pull: the fourth
// floor's middle one unless another block hides it from the camera (a wide window's view
// looks at the tower from nearer), else the next one found on the floors near it.
inline GameObject* pullableBlock(const Scene& scene, const gameController& gc) {
  const Camera* camera = Camera::main(scene);
  const PhysicsWorld* world = scene.findSystem<PhysicsWorld>();
  for (int floor : {3, 2, 4, 1, 5})
    for (int pos : {1, 0, 2})
      for (const ObjectRef& r : gc.allBlocks)
        if (GameObject* b = r.get())
          if (auto* bc = b->get<blockController>(); bc->floorIndex == floor && bc->floorPos == pos) {
            if (!camera || !world) return b;
            const Vec3 s = camera->worldToScreen(b->transform().position(), scene.screenSize());
            const auto hit = world->raycastFromScreen({s.x, s.y});
            if (hit && hit->object == b) return b;
          }
  return nullptr;
}

// Along the block's length, the way out of the tower on the camera's side.
inline Vec3 outwardOf(const GameObject& block) {
  Vec3 d = block.transform().rotation() * Vec3{1, 0, 0};
  d.y = 0;
  d = glm::normalize(d);
  return glm::dot(d, Vec3{1, 0, 1}) > 0 ? -d : d;
}

// The screen point that holds a dragged block at `at` (x and z), on its depth plane `depth`.
inline Vec2 dragPointFor(const Scene& scene, Vec3 at, float depth) {
  const Camera* camera = Camera::main(scene);
  const Transform& t = camera->transform();
  const Vec3 f = t.forward();
  const Vec3 c = t.position();
  const float y = c.y + (depth - (at.x - c.x) * f.x - (at.z - c.z) * f.z) / f.y;
  const Vec3 s = camera->worldToScreen({at.x, y, at.z}, scene.screenSize());
  return {s.x, s.y};
}

// One scene being driven to a screen: loaded from the registry with the tutorial seen or not,
// full-screen ads off (they would cover the screens; the tests switch them off the same way).
struct SceneRun {
  SceneRun(const SceneRegistry& registry, const std::string& sceneName, Vec2 size, bool tutorialDone = true)
      : services(1) {
    resetOverlayScene();
    Core::resetForTests();
    MediationAds::resetForTests();
    MatchSetup::Config = gameConfig{};
    services.store.setInt(keys::kTutorialDone, tutorialDone ? 1 : 0);
    scene = registry.load(sceneName, SceneSettings{sceneName, int(size.x), int(size.y)});
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    loop->setRenderer(&headless);
    if (gameController* gc = tower()) gc->useAds = false;
    if (GameObject* o = scene->findByTag(tags::kMapGenerator))
      if (auto* g = o->get<mapGenerator>()) g->useAds = false;
  }
  ~SceneRun() {
    loop.reset();
    scene.reset();
    MatchSetup::Config = gameConfig{};
    resetOverlayScene();
  }
  SceneRun(const SceneRun&) = delete;
  SceneRun& operator=(const SceneRun&) = delete;

  void frames(int n) { loop->runFrames(n); }
  // A press and release in the middle of the named element; false when it is not shown.
  bool tap(const char* name) {
    GameObject* o = scene->findByName(name);
    if (!o || !o->activeInHierarchy()) return false;
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene->screenSize());
    const Vec2 at = (r.min + r.max) * 0.5f;
    input.pending.push_back(fingerEvent(InputEvent::Kind::FingerDown, at));
    frames(3);
    input.pending.push_back(fingerEvent(InputEvent::Kind::FingerUp, at));
    frames(8);
    return true;
  }
  gameController* tower() const {
    GameObject* o = scene->findByTag("GameController");
    return o ? o->get<gameController>() : nullptr;
  }
  // Frames until every body sleeps (at most `limit`).
  void untilAsleep(int limit = 3000) {
    PhysicsWorld* world = scene->findSystem<PhysicsWorld>();
    for (int i = 0; i < limit && world && world->stats().awakeBodies > 0; ++i) frames(1);
  }

  BenchPlatform services;
  std::unique_ptr<Scene> scene;
  SteppedThenRealClock clock;
  PushedInput input;
  HeadlessRenderer headless;
  std::unique_ptr<FrameLoop> loop;
};

}  // namespace tg::bench
