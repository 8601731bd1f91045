#include "scenes/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/camera.h"
#include "scenes/demo/demo_ads_panel.h"
#include "scenes/demo/demo_controller.h"
#include "scenes/demo/demo_layout.h"
#include "scenes/demo/demo_panel.h"
#include "scenes/demo/demo_tower.h"
#include "platform/render/background_image.h"
#include "platform/render/directional_light.h"
#include "platform/render/distance_fog.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/trail_renderer.h"

namespace tg {

namespace {

constexpr int kDemoFloors = 26;

// Deep blue overhead, paling and warming towards the horizon (a third of the way down the
// screen from this camera); below it the picture is only seen through the fog.
Picture skyPicture() {
  constexpr int kRows = 96;
  const Color overhead{0.27f, 0.47f, 0.82f, 1}, horizon{0.95f, 0.9f, 0.8f, 1};
  Picture p = ImageData::make(1, kRows);
  for (int y = 0; y < kRows; ++y) {
    const float t = std::min(1.0f, float(y) / (0.36f * float(kRows - 1)));
    const float k = t * t;
    const auto mix = [&](float a, float b) { return uint8_t(std::lround((a + (b - a) * k) * 255)); };
    p->setPixel(0, y, mix(overhead.r, horizon.r), mix(overhead.g, horizon.g), mix(overhead.b, horizon.b), 255);
  }
  return p;
}

void build(Scene& scene, bool paused, double pushAtSeconds) {
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  // Far enough back that the whole tower fits between the two panels.
  cam.transform().setPosition({16.9f, 13.3f, -18.5f});
  cam.transform().lookAt({1, 4.6f, 1});
  Camera& camera = cam.add<Camera>();
  camera.fieldOfViewDegrees = 60;
  camera.background = Color{0.45f, 0.6f, 0.8f, 1};

  GameObject& sky = scene.create("Background");
  sky.add<BackgroundImage>().setPicture(skyPicture());
  // The ground runs on until it fades into the sky at the horizon.
  DistanceFog& fog = sky.add<DistanceFog>();
  fog.startUnits = 45;
  fog.endUnits = 190;

  GameObject& sun = scene.create("Sun");
  sun.transform().setEulerDegrees({45, 20, 0});
  sun.add<DirectionalLight>();

  // Three wood tones, each shared by the blocks of every third floor, with grain.
  const Color tones[3] = {Color{0.86f, 0.66f, 0.42f, 1}, Color{0.76f, 0.54f, 0.32f, 1}, Color{0.93f, 0.77f, 0.55f, 1}};
  MaterialPtr woods[3];
  for (int i = 0; i < 3; ++i) {
    woods[i] = makeMaterial(Color{1, 1, 1, 1});
    WoodGrainSettings grain;
    grain.tone = tones[i];
    grain.seed = uint32_t(11 + i);
    grain.widthPixels = 128;  // a block's face is rarely wider on screen; quicker to make
    grain.heightPixels = 64;
    grain.grainLines = 5;
    woods[i]->setTexture(makeWoodGrain(grain));
  }
  DemoTowerSettings towerSettings;
  towerSettings.floors = kDemoFloors;
  towerSettings.blockSurface = BlockSurface::fromInstalledSettings();
  towerSettings.dressBlockTemplate = [&](GameObject& block) { block.add<MeshRenderer>(Mesh::Box, woods[0]); };
  towerSettings.dressGround = [](GameObject& ground) {
    // The collider's box stays as it is; what is seen is a plane on its top to the horizon.
    GameObject& field = ground.scene().create("Field");
    const Vec3 top = ground.transform().position() + Vec3(0, 0.5f * ground.transform().localScale().y, 0);
    field.transform().setPosition(top);
    field.transform().setLocalScale({2400, 1, 2400});
    auto& r = field.add<MeshRenderer>(Mesh::Plane, makeMaterial(Color{0.45f, 0.6f, 0.37f, 1}));
    r.castShadows = false;
  };
  DemoTower tower = buildDemoTower(scene, towerSettings);

  GameObject& ball = scene.create("Ball");
  ball.transform().setLocalScale({0.7f, 0.7f, 0.7f});
  ball.add<MeshRenderer>(Mesh::Sphere, makeMaterial(Color{0.95f, 0.3f, 0.45f, 1}));
  TrailRenderer& trail = ball.add<TrailRenderer>();
  trail.timeSeconds = 0.8;
  trail.startWidth = 0.55f;
  trail.setStartColor(Color{1, 0.55f, 0.7f, 0.9f});
  trail.setEndColor(Color{1, 0.9f, 0.5f, 0});

  GameObject& burst = scene.createTemplate("Burst");
  ParticleBurst& b = burst.add<ParticleBurst>();
  b.setStartColor(Color{1, 0.85f, 0.3f, 1});
  b.count = 32;
  b.lifetimeSeconds = 1.1;
  b.sizeWorld = 0.24f;

  GameObject& control = scene.create("Demo controller");
  DemoController& c = control.add<DemoController>();
  c.ball = ObjectRef(&ball);
  c.burstTemplate = ObjectRef(&burst);
  c.blockTemplate = ObjectRef(tower.blockTemplate);
  c.towerBlockScale = tower.blockScale;
  c.floors = kDemoFloors;
  c.floorMaterials.assign(std::begin(woods), std::end(woods));
  c.dressBlocks(tower.blocks);
  c.startPaused = paused;
  c.pushAtSeconds = pushAtSeconds;

  buildDemoPanel(scene, c);
  buildDemoAdsPanel(scene);
  DemoLayout& layout = control.add<DemoLayout>();
  layout.camera = ObjectRef(&cam);
  layout.topPanel = ObjectRef(scene.findByName("Demo panel"));
  layout.bottomPanel = ObjectRef(scene.findByName("DemoAdsPanel"));
}

}  // namespace

void buildDemoScene(Scene& scene) { build(scene, false, -1); }
void buildStillDemoScene(Scene& scene) { build(scene, true, -1); }
void buildPushedDemoScene(Scene& scene) { build(scene, false, 1.0); }

}  // namespace tg
