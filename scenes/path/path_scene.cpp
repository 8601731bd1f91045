#include "scenes/path/path_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "path/background_controller.h"
#include "path/color_floor_controller.h"
#include "path/controls.h"
#include "platform/core/camera.h"
#include "path/map_generator.h"
#include "scenes/path/path_camera_clearance.h"
#include "scenes/path/path_scene_parts.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "scenes/ui/rating_panel.h"
#include "scenes/ui/screen_layout.h"
#include "platform/render/background_image.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/trail_renderer.h"
#include "path/path_escape_key.h"
#include "path/path_tags.h"

namespace tg {

namespace {

// Bright level colours that read well on the dark floor and under the white walls, and also
// without their hue: each at least three times the floor's luminance and well below the
// walls' (the lightest, amber, leaf and mint, are held a little down for that).
const Color kLevelColours[] = {
    {0.98f, 0.36f, 0.42f, 1}, {0.2f, 0.72f, 0.98f, 1},  {0.99f, 0.68f, 0.16f, 1}, {0.42f, 0.82f, 0.35f, 1},
    {0.72f, 0.45f, 0.98f, 1}, {0.99f, 0.52f, 0.22f, 1}, {0.18f, 0.82f, 0.72f, 1}, {0.98f, 0.45f, 0.78f, 1},
};

GameObject& makeTemplate(Scene& scene, const char* name, const char* tag, Mesh mesh, MaterialPtr material, Vec3 scale) {
  GameObject& t = scene.createTemplate(name);
  t.setTag(tag);
  t.transform().setLocalScale(scale);
  t.add<MeshRenderer>(mesh, std::move(material));
  return t;
}

void addLayout(Scene& scene, GameObject& generatorObject) {
  ScreenLayout& layout = generatorObject.add<ScreenLayout>();
  using P = ScreenPlacement;
  auto entry = [&](const char* name, P tall, P wide) {
    if (GameObject* o = scene.findByName(name)) layout.add(*o, tall, wide);
  };
  entry("Top bar", P::box({0.5f, 1}, {0, -130}, {900, 150}, 84), P::box({0, 1}, {440, -190}, {780, 220}, 120));
  entry("Controls bar", P::box({0.5f, 0}, {0, 270}, {1040, 150}), P::box({1, 0.5f}, {-440, 60}, {720, 1300}));
  entry("Dead end hint", P::box({0.5f, 1}, {0, -290}, {960, 110}, 46), P::box({0, 1}, {440, -440}, {780, 250}, 64));
  const char* buttons[] = {"Retry", "Skins", "Skip level", "Sound", "Back"};
  for (int k = 0; k < 5; ++k)
    entry(buttons[k], P::box({0.5f, 0.5f}, {-416 + 208 * float(k), 0}, {196, 140}, k == 3 ? 0.0f : 46.0f),
          P::box({0.5f, 0.5f}, {0, 500 - 250 * float(k)}, {640, 210}, k == 3 ? 0.0f : 76.0f));
  entry("Sound icon", P::box({0.5f, 0.5f}, {0, 0}, {112, 112}), P::box({0.5f, 0.5f}, {0, 0}, {176, 176}));
}

}  // namespace

void buildPathScene(Scene& scene) {
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  // Looking straight down: world +z to the right of the screen, world -x to the top. The
  // camera fit raises it from here until the grid is framed.
  cam.transform().setPosition({4.5f, 6, 3.5f});
  cam.transform().setEulerDegrees({90, -90, 0});
  Camera& camera = cam.add<Camera>();
  camera.fieldOfViewDegrees = 60;
  camera.background = Color{0.1f, 0.1f, 0.14f, 1};
  cam.add<AudioSource>();

  GameObject& sun = scene.create("Sun");
  sun.transform().setEulerDegrees({62, 25, 0});
  DirectionalLight& light = sun.add<DirectionalLight>();
  // Below full white on the walls' tops, so their edges and the tiles' colour keep their shading.
  light.intensity = 0.55f;
  light.ambient = Color{0.5f, 0.49f, 0.51f, 1};
  light.shadowStrengthPercent = 60;

  GameObject& background = scene.create("Background");
  background.add<BackgroundImage>();
  backgroundController& gradient = background.add<backgroundController>();
  gradient.img = &background;
  gradient.colorUp = Color{0.62f, 0.64f, 0.7f, 1};
  gradient.colorDown = Color{0.2f, 0.21f, 0.26f, 1};

  // Templates, with the tags the level flow finds them by.
  // Warm off-white blocks with broad rounded edges, so each one reads as raised from above.
  const MaterialPtr wallMaterial = makeMaterial(Color{1.0f, 0.95f, 0.87f, 1});
  wallMaterial->name = "walls";
  wallMaterial->setEdgeBevelUnits(0.14f);
  GameObject& wall = makeTemplate(scene, "Wall", tags::kBlock, Mesh::Box, wallMaterial, {1, 1, 1});
  GameObject& floor =
      makeTemplate(scene, "Floor", tags::kFloor, Mesh::Box, makeMaterial(Color{0.2f, 0.22f, 0.28f, 1}), {1, 0.1f, 1});
  floor.get<MeshRenderer>()->castShadows = false;
  // Small, so the camera stops only once the margin beyond the grid's corners is in view
  // (clear of the banner and the screen's edges).
  GameObject& marker = makeTemplate(scene, "Marker", tags::kTransparentHelper, Mesh::Box,
                                    makeMaterial(Color{1, 1, 1, 0}, true), {0.1f, 0.1f, 0.1f});
  marker.get<MeshRenderer>()->castShadows = false;

  GameObject& burst = scene.createTemplate("Burst");
  ParticleBurst& b = burst.add<ParticleBurst>();
  b.count = 18;
  b.lifetimeSeconds = 0.55;
  b.speed = 3.2f;
  b.sizeWorld = 0.2f;

  const MaterialPtr surface = makeMaterial(kLevelColours[0]);
  surface->name = "tiles";
  GameObject& tile = makeTemplate(scene, "Colour tile", tags::kFloorColor, Mesh::Box, surface, {0.9f, 0.1f, 0.9f});
  tile.get<MeshRenderer>()->castShadows = false;
  // Reaches up under the ball (radius 0.4 at height 0) so it is touched while the ball
  // passes over the cell, and only then.
  BoxColliderSettings tileShape;
  tileShape.size = {1, 5, 1};
  tile.add<BoxCollider>(tileShape);
  colorFloorController& tileLogic = tile.add<colorFloorController>();
  tileLogic.colorEffect = &burst;
  tileLogic.soundsBubbles = {SoundLibrary::get("bubble")};

  const MaterialPtr ballMaterial = makeStandardSkinMaterial();
  const std::vector<MaterialPtr> specials = makeSpecialSkinMaterials();
  GameObject& ball = makeTemplate(scene, "Ball", tags::kPlayer, Mesh::Sphere, ballMaterial, {0.8f, 0.8f, 0.8f});
  ball.add<SphereCollider>();
  // Contacts are reported only where one of the pair has a body: a kinematic one, moved by
  // the slide, meets every tile it passes and is never pushed off the floor.
  RigidBodySettings kinematic;
  kinematic.kinematic = true;
  kinematic.useGravity = false;
  ball.add<RigidBody>(kinematic);
  TrailRenderer& trail = ball.add<TrailRenderer>();
  trail.timeSeconds = 0.35;
  trail.startWidth = 0.55f;
  trail.setEndColor(Color{1, 1, 1, 0});
  // A light ring with a dark edge around the ball, flat at its widest, so that a ball in the
  // level's own colour still stands out from the tiles, and a light one from the ring.
  const struct {
    const char* name;
    float diameter;  // world units; the ball is 0.8
    float height;
    Color colour;
  } rings[] = {{"Ball ring", 1.04f, 0, Color{0.97f, 0.97f, 1, 1}},
               {"Ball edge", 0.86f, 0.006f, Color{0.05f, 0.06f, 0.09f, 1}}};
  for (const auto& r : rings) {
    GameObject& ring = scene.create(r.name, &ball);
    ring.transform().setLocalPosition({0, r.height / 0.8f, 0});
    ring.transform().setLocalScale(Vec3{r.diameter, 0.02f, r.diameter} * (1 / 0.8f));
    ring.add<MeshRenderer>(Mesh::Sphere, makeMaterial(r.colour)).castShadows = false;
  }

  // The input behaviour first: the generator's start looks it up.
  GameObject& playerController = scene.create("Player controller");
  playerController.setTag(tags::kPlayerController);
  controls& input = playerController.add<controls>();
  input.playerSpeed = 14;
  input.standardSkin = ballMaterial;
  input.allSpecialSkins = specials;

  GameObject& generatorObject = scene.create("Map generator");
  generatorObject.setTag(tags::kMapGenerator);
  mapGenerator& generator = generatorObject.add<mapGenerator>();
  generator.camSpeed = 14;
  generator.block = &wall;
  generator.colorFloor = &tile;
  generator.emptyFloor = &floor;
  generator.playerObj = &ball;
  generator.transpHelperCube = &marker;
  generator.colors.assign(std::begin(kLevelColours), std::end(kLevelColours));
  generator.backImg = &background;
  generator.surfaceMat = surface;
  generator.soundCompleted = SoundLibrary::get("fanfare");
  generator.soundBuy = SoundLibrary::get("buy");
  generator.controles = &input;

  buildPathHud(scene, generator, input);
  buildPathCompletionPanel(scene, generator);
  buildPathSkinsPanel(scene, generator, specials);
  addLayout(scene, generatorObject);
  PathCameraClearance& clearance = generatorObject.add<PathCameraClearance>();
  clearance.climbUnitsPerSecond = generator.camSpeed;
  for (const char* name : {"Top bar", "Controls bar", "Dead end hint"})
    if (GameObject* o = scene.findByName(name)) clearance.keepClearOf.emplace_back(o);
  generatorObject.add<PathEscapeKey>().skinsPanel = generator.panelSkins;
  // Last, so it is drawn and hit above everything; it hides itself unless it is due.
  buildRatingPanel(scene);
}

}  // namespace tg
