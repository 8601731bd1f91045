/*
 * Builds a ground and a tower whose blocks are copies of one template. The template gets its
 * collider, body, tag and face children first, then the caller's dressing, and is then copied once
 * for each spot the layout lists. The returned struct points at the objects made, so a caller can
 * dress the blocks or copy the template again later.
 */
#include "scenes/demo/demo_tower.h"

#include <algorithm>

#include "platform/core/platform_services.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/settings.h"
#include "services/scene_tags.h"

namespace tg {

BlockSurface BlockSurface::fromSettings(const Settings& settings) {
  return {float(settings.blockFriction), float(settings.blockRestitution)};
}

BlockSurface BlockSurface::fromInstalledSettings() {
  const Settings* installed = platform().settings;
  return installed ? fromSettings(*installed) : BlockSurface{};
}

GameObject& buildTowerBlockTemplate(Scene& scene, const DemoTowerSettings& settings) {
  const Vec3 s = settings.blockScale;
  GameObject& block = scene.createTemplate("Block");
  block.setTag(tags::kBlock);
  block.transform().setLocalScale(s);
  BoxColliderSettings box;
  // The size is in the block's local units, before its scale. A gap of 0.02 gives 0.98, so at a
  // width of 1 neighbours stand 0.02 apart; the clamp keeps at least half the width solid.
  box.size = {1, 1, 1.0f - std::clamp(settings.sideGapFraction, 0.0f, 0.5f)};
  box.collider.friction = settings.blockSurface.friction;
  box.collider.restitution = settings.blockSurface.restitution;
  block.add<BoxCollider>(box);
  RigidBodySettings body;
  body.massKilograms = settings.blockMassKilograms;
  block.add<RigidBody>(body);
  // Faces: pairs on the top and bottom, the long sides and the ends.
  const struct {
    const char* name;
    Vec3 at;
  } faces[] = {{"F1_1", {0, 0.5f, 0}}, {"F1_2", {0, -0.5f, 0}}, {"F2_1", {0, 0, 0.5f}},
               {"F2_2", {0, 0, -0.5f}}, {"F3_1", {0.5f, 0, 0}}, {"F3_2", {-0.5f, 0, 0}}};
  // Local positions are scaled with the block, so 0.5 lies on the surface at any scale: on a block
  // 0.5 high, F1_1 sits 0.25 above the centre.
  for (const auto& face : faces) scene.createTemplate(face.name, &block).transform().setLocalPosition(face.at);
  return block;
}

DemoTower buildDemoTower(Scene& scene, const DemoTowerSettings& settings) {
  DemoTower tower;
  tower.blockScale = settings.blockScale;
  const Vec3 s = settings.blockScale;

  // The ground's top is where the ground floor's blocks rest, so nothing jumps at the start.
  GameObject& ground = scene.create("Ground");
  // The ground is 1 unit thick, so its centre lies half a unit below its top. For blocks 0.5 high
  // the top is at -0.25 and the centre at -0.75.
  ground.transform().setPosition({s.z, -s.y * 0.5f - 0.5f, s.z});
  ground.transform().setLocalScale({60, 1, 60});
  BoxColliderSettings groundCollider;
  groundCollider.collider.friction = settings.groundFriction;
  ground.add<BoxCollider>(groundCollider);
  // Called after the position and scale are set, because a hook may work out the ground's top from
  // them.
  if (settings.dressGround) settings.dressGround(ground);
  tower.ground = &ground;

  GameObject& block = buildTowerBlockTemplate(scene, settings);
  if (settings.dressBlockTemplate) settings.dressBlockTemplate(block);
  tower.blockTemplate = &block;

  const TowerLayout layout(s);
  // An orientation other than 1 counts as 0.
  for (const BlockSpot& spot : TowerLayout::newTower(settings.floors, settings.firstOrientation == 1 ? 1 : 0)) {
    const TowerPlacement p = layout.placement(spot);
    tower.blocks.push_back(&scene.instantiate(block, p.position, p.rotation));
  }
  return tower;
}

// Sets no dressing hooks, so ground and blocks get no renderers. The returned struct is dropped,
// but the objects stay in the scene.
void buildDemoTower(Scene& scene, int floors) {
  DemoTowerSettings settings;
  settings.floors = floors;
  buildDemoTower(scene, settings);
}

}  // namespace tg
