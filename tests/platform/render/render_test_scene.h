#pragma once
// A small headless world for the renderer's tests: a scene with a main camera, run by a
// frame loop at 60 frames a second with the headless renderer.
#include <memory>

#include "platform/core/camera.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace tg::test {

struct RenderWorldFixture {
  explicit RenderWorldFixture(Vec3 cameraPosition = {0, 0, -10}, Vec3 cameraEuler = {0, 0, 0})
      : scene(SceneSettings{"render-test", 1080, 1920}) {
    resetOverlayScene();
    GameObject& cam = scene.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(cameraPosition);
    cam.transform().setEulerDegrees(cameraEuler);
    camera = &cam.add<Camera>();
    scene.finishBuild();
    loop = std::make_unique<FrameLoop>(scene, clock, input);
    loop->setRenderer(&renderer);
  }
  GameObject& box(const char* name, Vec3 position, MaterialPtr material = nullptr) {
    GameObject& o = scene.create(name);
    o.transform().setPosition(position);
    o.add<MeshRenderer>(Mesh::Box, std::move(material));
    return o;
  }
  void frames(int n = 1) { loop->runFrames(n); }
  static MeshRenderer& mesh(GameObject& o) { return *o.get<MeshRenderer>(); }

  Scene scene;
  Camera* camera = nullptr;
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  HeadlessRenderer renderer;
  std::unique_ptr<FrameLoop> loop;
};

}  // namespace tg::test
