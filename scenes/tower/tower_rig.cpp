#include "scenes/tower/tower_rig.h"

#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "tower/block_controller.h"
#include "scenes/demo/demo_tower.h"
#include "tower/floor_controller.h"
#include "tower/game_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

// A thin slab on the side of the block that `face` names, its outer surface on the block's,
// drawn without its inner side: no one sees that side from outside, but it would be shaded
// wherever it is drawn before what hides it, and the far slabs' inner sides face the camera.
// (Only the outer sides would not do: along the edges, between a slab and the next one's
// plane, the sight line would pass into the hollow block and show what is behind as dots;
// the slabs' thin sides close those gaps. And the bevels tip the normal by the placement's
// scale, so a slab's stay as subtle as they were made.)
// Neighbouring slabs overlap along the block's edges; were two surfaces of different slabs in
// one plane there, both would be drawn over the same strip and fight over its pixels: close
// up, the seams between blocks would show dotted. So no two slabs share a plane: the top and
// bottom (F1) lie exactly on the block, the long sides (F2) stand out by a hair and stop a hair
// short of the ends and of the top and bottom, the ends (F3) stand out by a hair and stop two
// hairs short of the sides and of the top and bottom. A hair is far below a pixel and far
// above the depth buffer's precision.
// Returns the mesh to draw it with.
Mesh shapeFace(GameObject& face, Vec3 blockScale, float thickness) {
  constexpr float kHair = 0.002f;  // world units
  const std::string_view n = face.name();
  const int axis = n[1] == '1' ? 1 : n[1] == '2' ? 2 : 0;  // F1 top and bottom, F2 long sides, F3 ends
  const float sign = n[3] == '1' ? 1.0f : -1.0f;
  Vec3 scale{1, 1, 1};
  Vec3 at{0, 0, 0};
  const float local = thickness / blockScale[axis];
  scale[axis] = local;
  at[axis] = sign * (0.5f - local * 0.5f);
  const auto shorten = [&](int other, float hairs) { scale[other] = 1 - 2 * hairs * kHair / blockScale[other]; };
  if (axis == 2) {  // F2
    at[axis] += sign * kHair / blockScale[axis];
    shorten(0, 1);
    shorten(1, 1);
  } else if (axis == 0) {  // F3
    at[axis] += sign * kHair / blockScale[axis];
    shorten(1, 2);
    shorten(2, 2);
  }
  face.transform().setLocalScale(scale);
  face.transform().setLocalPosition(at);
  return boxOpenAt(axis, sign < 0);  // open on the side towards the block's centre
}

}  // namespace

TowerRig buildTowerRig(Scene& scene, const TowerRigSettings& settings) {
  TowerRig rig;
  DemoTowerSettings blockSettings;
  blockSettings.blockScale = settings.blockScale;
  blockSettings.blockSurface = settings.blockSurface;
  const Vec3 s = settings.blockScale;
  const float bottomY = -s.y * 0.5f;  // where the lowest floor's blocks rest

  // The plinth carries the tower: no larger than its footprint, so that a block of the
  // lowest floor pushed out is free once it clears the floor above.
  GameObject& plinth = scene.create("Base");
  const float footprint = std::min(s.x, 3 * s.z) * (1 - blockSettings.sideGapFraction);
  plinth.transform().setPosition({s.z, bottomY - settings.plinthHeight * 0.5f, s.z});
  plinth.transform().setLocalScale({footprint, settings.plinthHeight, footprint});
  BoxColliderSettings plinthCollider;
  plinthCollider.collider.friction = blockSettings.groundFriction;
  plinth.add<BoxCollider>(plinthCollider);
  if (settings.dressPlinth) settings.dressPlinth(plinth);
  rig.baseSurface = &plinth;

  GameObject& ground = scene.create("Ground");
  ground.transform().setPosition({s.z, bottomY - settings.plinthHeight - 0.5f, s.z});
  ground.transform().setLocalScale({settings.groundSize, 1, settings.groundSize});
  BoxColliderSettings groundCollider;
  groundCollider.collider.friction = blockSettings.groundFriction;
  ground.add<BoxCollider>(groundCollider);
  if (settings.dressGround) settings.dressGround(ground);
  rig.ground = &ground;

  GameObject& block = buildTowerBlockTemplate(scene, blockSettings);
  const MaterialPtr pairs[3] = {
      settings.faceMaterialF1 ? settings.faceMaterialF1 : makeMaterial(Color{0.86f, 0.66f, 0.42f, 1}),
      settings.faceMaterialF2 ? settings.faceMaterialF2 : makeMaterial(Color{0.76f, 0.54f, 0.32f, 1}),
      settings.faceMaterialF3 ? settings.faceMaterialF3 : makeMaterial(Color{0.93f, 0.77f, 0.55f, 1})};
  for (std::string_view name : blockController::kFaceNames) {
    GameObject* face = block.findChild(name);
    if (!face) continue;
    face->add<MeshRenderer>(shapeFace(*face, s, settings.faceThickness), pairs[name[1] - '1']);
  }
  blockController& bc = block.add<blockController>();
  bc.transparentBlock = makeMaterial(Color{0.3f, 0.7f, 0.25f, 1}, /*transparent=*/true);
  if (settings.dressBlockTemplate) settings.dressBlockTemplate(block);
  rig.blockTemplate = &block;

  GameObject& control = scene.create("GameController");
  control.setTag(tags::kGameController);
  GameObject& boom = scene.create("Boom decoration", &control);
  GameObject& classic = scene.create("Classic decoration", &control);
  rig.boomDecoration = &boom;
  rig.classicDecoration = &classic;
  control.add<AudioSource>();
  gameController& gc = control.add<gameController>();
  gc.blockObj = ObjectRef(&block);
  gc.baseSurface = ObjectRef(&plinth);
  gc.floorsModes = {ObjectRef(&boom), ObjectRef(&classic)};
  gc.explosionRadius = settings.explosionRadius;
  gc.expMinPower = settings.explosionMinPower;
  gc.expMaxPower = settings.explosionMaxPower;
  gc.useAds = settings.useAds;
  if (settings.withSounds) {
    gc.soundBomb = SoundLibrary::get("bomb");
    gc.soundClick = SoundLibrary::get("click");
    gc.soundClickBack = SoundLibrary::get("clickBack");
    gc.soundClickDenied = SoundLibrary::get("denied");
    gc.soundPickBlock = SoundLibrary::get("pickBlock");
    gc.soundTicTac = SoundLibrary::get("ticTac");
    gc.soundBuy = SoundLibrary::get("buy");
    gc.soundCoinCount = SoundLibrary::get("coinCount");
    gc.soundSongs = {SoundLibrary::get("song1"), SoundLibrary::get("song2"), SoundLibrary::get("song3")};
    GameObject& songs = scene.create("Songs", &control);
    gc.songsPlayer = Ref<AudioSource>(&songs.add<AudioSource>());
  }
  rig.controllerObject = &control;
  rig.controller = &gc;

  ground.add<floorController>();
  return rig;
}

}  // namespace tg
