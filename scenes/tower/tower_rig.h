#pragma once
// The tower game's playing field without its screens: the ground that ends a match
// (`floorController`), the plinth the tower stands on (`baseSurface`), the block template
// (the demo tower's tuned block with `blockController` and a renderer on each of its six
// faces) and the object tagged "GameController" with `gameController`. The tower scene adds
// the camera, the light and the screens; the headless rules tests and the autoplayer use the
// rig alone. The controller builds the tower at its start-up.
#include <functional>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "scenes/demo/demo_tower.h"

namespace tg {

class gameController;

struct TowerRigSettings {
  Vec3 blockScale{3, 0.5f, 1};      // length, height, width of a block, world units
  float plinthHeight = 1;           // how far the plinth's top stands above the ground
  float groundSize = 60;            // world units along x and z
  float faceThickness = 0.02f;      // world units; the faces are thin slabs on the block's sides
  BlockSurface blockSurface;        // the program's tower takes it from its settings
  float explosionRadius = 12;       // reach of the bomb, world units from (0, 5, 0)
  // The blast's strength range on these 1 kg blocks, each block's share falling off with its
  // distance from the centre: it throws the tower about and blocks to the ground at every
  // height (from about 5 the blast ends the match; below it, the tower only shakes:
  // bench/tower_bomb.cpp).
  float explosionMinPower = 7;
  float explosionMaxPower = 11;
  bool useAds = true;
  bool withSounds = true;           // the clips and the songs from the sound library
  // Materials of the faces before any design is applied (F1, F2, F3 pairs).
  MaterialPtr faceMaterialF1, faceMaterialF2, faceMaterialF3;
  // Called with the template after its faces are made, and with the ground and the plinth.
  std::function<void(GameObject& blockTemplate)> dressBlockTemplate;
  std::function<void(GameObject& ground)> dressGround;
  std::function<void(GameObject& plinth)> dressPlinth;
};

struct TowerRig {
  GameObject* ground = nullptr;
  GameObject* baseSurface = nullptr;
  GameObject* blockTemplate = nullptr;
  GameObject* controllerObject = nullptr;  // tagged "GameController"
  gameController* controller = nullptr;
  GameObject* boomDecoration = nullptr;    // floorsModes, shown for their mode
  GameObject* classicDecoration = nullptr;
};

TowerRig buildTowerRig(Scene& scene, const TowerRigSettings& settings = {});

}  // namespace tg
