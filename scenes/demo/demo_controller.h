#pragma once
// What moves in the demo scene: a ball circling the tower with a trail, a particle burst
// where it is every 1.25 seconds, a push that blows the tower over and a reset that rebuilds
// it. Pausing stops game time, so nothing moves and no frame is drawn.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/render/material.h"

namespace tg {

class DemoController : public BehaviourOf<DemoController> {
 public:
  ObjectRef ball;
  ObjectRef burstTemplate;
  ObjectRef blockTemplate;
  Vec3 towerBlockScale{3, 0.5f, 1};
  int floors = 26;
  std::vector<MaterialPtr> floorMaterials;  // the blocks of floor f share entry f % size
  Vec3 orbitCentre{1, 0, 1};
  float orbitRadius = 5.5f;
  float orbitHeight = 2.0f;
  float orbitSpeedRadians = 1.2f;
  double burstPeriodSeconds = 1.25;
  bool startPaused = false;
  double pushAtSeconds = -1;  // game time of an automatic push; negative: none

  bool paused() const { return paused_; }
  void setPaused(bool paused);
  // An explosion beside the tower's foot, strong enough to throw it over.
  void pushTower();
  // Removes every block and builds the tower again.
  void resetTower();
  // Gives every block its floor's material (blocks in placement order, three a floor).
  void dressBlocks(const std::vector<GameObject*>& blocks) const;

  void onCreated() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("ball", ball)
        .fromScene("burstTemplate", burstTemplate)
        .fromScene("blockTemplate", blockTemplate)
        .fromScene("floorMaterials", floorMaterials);
  }

 private:
  void placeBall();
  bool paused_ = false;
  double angle_ = 0;
  double nextBurstSeconds_ = 0.25;
  bool pushed_ = false;
};

}  // namespace tg
