#pragma once
// A ground and a crossed tower of blocks laid out by the tower game's own layout
// (tower/rules/tower_layout.h): three blocks per floor, floors crossing at right angles,
// every block a copy of one template (box collider, dynamic body, tag "block", six face
// children "F1_1".."F3_2"). The demo scene, tests and the physics benchmark build it;
// callers dress the template (renderers, materials) before the copies are made.
#include <functional>
#include <vector>

#include "platform/core/scene.h"
#include "tower/rules/tower_layout.h"

namespace tg {

struct Settings;

// The surface of the tower's blocks. The program's scenes take it from the settings
// blockFriction and blockRestitution; these defaults are theirs.
struct BlockSurface {
  float friction = 0.8f;
  float restitution = 0.0f;
  static BlockSurface fromSettings(const Settings& settings);
  // From the settings the program installed, or the defaults in a run without them (a
  // scene built by a test), as the physics world takes its own.
  static BlockSurface fromInstalledSettings();
};

struct DemoTowerSettings {
  int floors = 12;
  Vec3 blockScale{3, 0.5f, 1};  // the template's local scale: length, height, width
  // The collider is this much narrower than the spacing of a floor's blocks, leaving a
  // small gap between neighbours (a share of the width).
  float sideGapFraction = 0.02f;
  BlockSurface blockSurface;
  float groundFriction = 0.8f;
  float blockMassKilograms = 1;
  // Orientation of the ground floor: 0 turns it 90 degrees about y, 1 does not.
  int firstOrientation = 0;
  // Called once with the template before any copy is made, and with the ground.
  std::function<void(GameObject& blockTemplate)> dressBlockTemplate;
  std::function<void(GameObject& ground)> dressGround;
};

struct DemoTower {
  GameObject* ground = nullptr;
  GameObject* blockTemplate = nullptr;
  std::vector<GameObject*> blocks;  // floor by floor, three per floor in placement order
  Vec3 blockScale{3, 0.5f, 1};
};

DemoTower buildDemoTower(Scene& scene, const DemoTowerSettings& settings);
// The block template alone (not dressed): the tower game's blocks are built from it too.
GameObject& buildTowerBlockTemplate(Scene& scene, const DemoTowerSettings& settings);
void buildDemoTower(Scene& scene, int floors);

}  // namespace tg
