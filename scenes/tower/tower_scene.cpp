#include "scenes/tower/tower_scene.h"

#include "platform/audio/audio_source.h"
#include "tower/cam_controller.h"
#include "platform/core/camera.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/render/background_image.h"
#include "platform/render/distance_fog.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/ui/rating_panel.h"
#include "platform/render/procedural_texture.h"
#include "scenes/tower/tower_decorations.h"
#include "scenes/tower/tower_designs.h"
#include "tower/tower_block_highlight.h"
#include "tower/tower_desktop_zoom.h"
#include "tower/tower_keyboard_hand.h"
#include "scenes/tower/tower_rig.h"
#include "scenes/tower/tower_screens.h"

namespace tg {

namespace {

constexpr float kStartFieldOfViewDegrees = 60;

GameObject& buildCamera(Scene& scene, Vec3 towerAxis) {
  GameObject& pivot = scene.create("Camera pivot");
  pivot.transform().setPosition(towerAxis);
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition(gameController::restingCameraPosition());
  cam.transform().setEulerDegrees(gameController::restingCameraEulerDegrees());
  Camera& camera = cam.add<Camera>();
  camera.fieldOfViewDegrees = kStartFieldOfViewDegrees;
  camera.farClip = 400;
  camController& rig = cam.add<camController>();
  rig.rotationPivot = ObjectRef(&pivot);
  // Half-way up: the whole default tower in the middle of the screen; the slider starts there.
  rig.percentHeight = 0.5f;
  cam.add<towerDesktopZoom>();
  return cam;
}

void buildSkyAndSun(Scene& scene) {
  GameObject& sky = scene.create("Sky");
  sky.add<BackgroundImage>().setPicture(makeVerticalGradient(Color{0.99f, 0.86f, 0.66f, 1}, Color{0.33f, 0.55f, 0.86f, 1}));
  // The meadow runs on until it fades into the sky at the horizon; the tower stays clear.
  DistanceFog& fog = sky.add<DistanceFog>();
  fog.startUnits = 45;
  fog.endUnits = 190;
  GameObject& sun = scene.create("Sun");
  sun.transform().setEulerDegrees({50, 30, 0});
  sun.add<DirectionalLight>();
}

// The cursor of the keys and the computer's choice: a gold shell over the block.
void buildBlockHighlight(Scene& scene) {
  GameObject& holder = scene.create("Block highlight");
  GameObject& shell = scene.create("Block highlight shell", &holder);
  MaterialPtr glow = makeMaterial(Color{1, 0.78f, 0.1f, 0.7f}, /*transparent=*/true);
  glow->setEdgeBevelUnits(0);
  shell.add<MeshRenderer>(Mesh::Box, glow).castShadows = false;
  shell.setActive(false);
  holder.add<towerBlockHighlight>().marker = ObjectRef(&shell);
}

}  // namespace

void buildTowerScene(Scene& scene) {
  buildSkyAndSun(scene);
  std::vector<BlockDesign> designs = makeBlockDesigns();

  TowerRigSettings rigSettings;
  rigSettings.blockSurface = BlockSurface::fromInstalledSettings();
  rigSettings.faceMaterialF1 = designs[0].faces[0];
  rigSettings.faceMaterialF2 = designs[0].faces[1];
  rigSettings.faceMaterialF3 = designs[0].faces[2];
  rigSettings.dressGround = [](GameObject& ground) {
    PaintedPatternSettings grass;
    grass.pattern = PaintPattern::Checks;
    grass.background = Color{0.45f, 0.66f, 0.36f, 1};
    grass.foreground = Color{0.41f, 0.61f, 0.33f, 1};
    grass.repeats = 16;
    MaterialPtr m = makeMaterial(Color{1, 1, 1, 1});
    m->setTexture(makePaintedPattern(grass));
    // What is seen is a checked lawn on the collider's top (a plane: a box would show its
    // bevelled rim) and past it a plain meadow of the lawn's mean colour to the horizon, a
    // hair lower so the two never fight over a pixel.
    const Vec3 top = ground.transform().position() + Vec3(0, 0.5f * ground.transform().localScale().y, 0);
    GameObject& lawn = ground.scene().create("Lawn");
    lawn.transform().setPosition(top);
    lawn.transform().setLocalScale({ground.transform().localScale().x, 1, ground.transform().localScale().z});
    lawn.add<MeshRenderer>(Mesh::Plane, m).castShadows = false;
    GameObject& meadow = ground.scene().create("Meadow");
    meadow.transform().setPosition(top - Vec3(0, 0.03f, 0));
    meadow.transform().setLocalScale({2400, 1, 2400});
    meadow.add<MeshRenderer>(Mesh::Plane, makeMaterial(Color{0.43f, 0.635f, 0.345f, 1})).castShadows = false;
  };
  rigSettings.dressPlinth = [](GameObject& plinth) {
    plinth.add<MeshRenderer>(Mesh::Box, makeMaterial(Color{0.62f, 0.6f, 0.58f, 1}));
  };
  TowerRig rig = buildTowerRig(scene, rigSettings);
  const Vec3 s = rigSettings.blockScale;
  const Vec3 axis{s.z, 0, s.z};
  const float groundTop = -s.y * 0.5f - rigSettings.plinthHeight;
  dressBoomDecoration(scene, *rig.boomDecoration, axis + Vec3{-3.2f, groundTop, 1.2f});
  dressClassicDecoration(scene, *rig.classicDecoration, axis + Vec3{-3.2f, groundTop, 1.2f});

  // The keys' hand after the controller's gestures and before the camera rig (creation order).
  rig.controllerObject->add<towerKeyboardHand>();
  buildBlockHighlight(scene);

  GameObject& camera = buildCamera(scene, axis);

  TowerScreensSettings screens;
  screens.designs = std::move(designs);
  screens.effectsSource = rig.controllerObject->get<AudioSource>();
  screens.musicSource = rig.controller->songsPlayer;
  screens.camera = &camera;
  TowerScreens built = buildTowerScreens(scene, screens);
  rig.controller->unstableAdvice = ObjectRef(built.unstableAdvice);
  // Last, so it is drawn and hit above every screen; it hides itself unless it is due.
  buildRatingPanel(scene);
}

}  // namespace tg
