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

// Each face draws its side of the block alone, at the block's own placement: together the six
// are one box, each side in its own material, with no surface drawn twice and nothing inside.
// Returns the side `face` draws.
Mesh placeFace(GameObject& face) {
  const std::string_view n = face.name();
  const int axis = n[1] == '1' ? 1 : n[1] == '2' ? 2 : 0;  // F1 top and bottom, F2 long sides, F3 ends
  face.transform().setLocalPosition({0, 0, 0});
  face.transform().setLocalScale({1, 1, 1});
  return boxFace(axis, n[3] == '1');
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
    face->add<MeshRenderer>(placeFace(*face), pairs[name[1] - '1']);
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
