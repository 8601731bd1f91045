/*
 * Moves the demo's ball, times its bursts, and pushes or rebuilds the tower. Each unpaused frame
 * advances the angle by the frame's seconds, places the ball from it, and then spawns a burst at
 * the position just set. Pausing sets a flag that ends the frame step early and also sets the
 * scene's time scale to 0. Push and reset find the blocks by tag rather than by kept pointers, so
 * a push also reaches blocks made by a reset.
 */
#include "scenes/demo/demo_controller.h"

#include <cmath>

#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "scenes/demo/demo_tower.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "services/scene_tags.h"

namespace tg {

void DemoController::onCreated() {
  setPaused(startPaused);
  placeBall();
}

void DemoController::setPaused(bool paused) {
  paused_ = paused;
  scene().setTimeScale(paused ? 0 : 1);
}

void DemoController::placeBall() {
  GameObject* b = ball.get();
  if (!b) return;
  // The height swings twice a lap: with the default height of 2 it peaks at 2.8 when the angle is
  // 45 degrees and dips to 1.2 at 135.
  const float a = float(angle_);
  b->transform().setPosition(orbitCentre + Vec3{std::cos(a) * orbitRadius, orbitHeight + 0.8f * std::sin(2 * a),
                                                std::sin(a) * orbitRadius});
}

void DemoController::onFrame() {
  if (paused_) return;
  // The flag is set before the push, so the automatic push happens once however long the time
  // condition stays true.
  if (!pushed_ && pushAtSeconds >= 0 && time().gameSeconds >= pushAtSeconds) {
    pushed_ = true;
    pushTower();
  }
  angle_ += orbitSpeedRadians * time().frameSeconds;
  placeBall();
  if (time().gameSeconds >= nextBurstSeconds_) {
    // Counted from now, not from the missed due time, so a long frame gives one burst instead of
    // several in a row.
    nextBurstSeconds_ = time().gameSeconds + burstPeriodSeconds;
    if (GameObject* t = burstTemplate.get(); t && ball.get())
      scene().instantiate(*t, ball.get()->transform().position(), Quat(1, 0, 0, 0));
  }
}

void DemoController::pushTower() {
  if (paused_) setPaused(false);
  const Vec3 centre = orbitCentre + Vec3{-2.5f, 2.5f, -1.5f};
  for (GameObject* o : scene().findAllByTag(tags::kBlock))
    if (RigidBody* body = o->get<RigidBody>()) body->addExplosionImpulse(14, centre, 9, 2);
}

void DemoController::resetTower() {
  for (GameObject* o : scene().findAllByTag(tags::kBlock)) scene().destroy(o);
  GameObject* tpl = blockTemplate.get();
  if (!tpl) return;
  std::vector<GameObject*> blocks;
  const TowerLayout layout(towerBlockScale);
  for (const BlockSpot& spot : TowerLayout::newTower(floors, 0)) {
    const TowerPlacement p = layout.placement(spot);
    blocks.push_back(&scene().instantiate(*tpl, p.position, p.rotation));
  }
  dressBlocks(blocks);
}

void DemoController::dressBlocks(const std::vector<GameObject*>& blocks) const {
  if (floorMaterials.empty()) return;
  // Integer division turns the index into a floor: with three materials, blocks 0 to 2 take entry
  // 0, 3 to 5 entry 1, and 9 to 11 entry 0 again. The early return keeps the modulo from dividing
  // by zero.
  for (size_t i = 0; i < blocks.size(); ++i)
    if (auto* r = blocks[i]->get<MeshRenderer>()) r->setSharedMaterial(floorMaterials[(i / 3) % floorMaterials.size()]);
}

}  // namespace tg
