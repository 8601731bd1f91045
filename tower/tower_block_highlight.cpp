/*
 * Chooses one block each late frame, remembers it in target_ and fits the marker over it. The
 * controller and the keyboard hand are looked up by tag until found. target_ is settled before the
 * marker is touched, so target() answers even without a marker.
 */
#include "tower/tower_block_highlight.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "tower/block_controller.h"
#include "tower/game_controller.h"
#include "tower/tower_keyboard_hand.h"
#include "tower/tower_tags.h"

namespace tg {

void towerBlockHighlight::onLateFrame() {
  if (!controller_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  if (!keys_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) keys_ = Ref<towerKeyboardHand>(o->get<towerKeyboardHand>());
  const gameController* g = controller_.get();
  ObjectRef target;
  if (g && g->gameStatus == GameStatus::Playing) {
    // While the hand holds a block its cursor is passed over, which leaves the computer's choice
    // to fill target.
    if (const towerKeyboardHand* k = keys_.get(); k && !k->held()) target = k->cursor();
    if (!target) target = g->cpuChoice();
  }
  const GameObject* block = target.get();
  if (block && (block->isBeingDestroyed() || block->get<blockController>()->falling)) block = nullptr;
  target_ = block ? target : ObjectRef();
  GameObject* m = marker.get();
  if (!m) return;
  m->setActive(block != nullptr);
  if (!block) return;
  const Transform& t = block->transform();
  m->transform().setPosition(t.position());
  m->transform().setRotation(t.rotation());
  const Vec3 s = t.localScale();
  // growUnits counts on both sides of each axis: at 0.08, a block 1 unit high gets a shell of
  // 1.16.
  m->transform().setLocalScale(s + Vec3{2 * growUnits, 2 * growUnits, 2 * growUnits});
  if (MeshRenderer* r = m->get<MeshRenderer>()) {
    // The sine moves pulse between 0 and 1, so alpha swings between 0.55 and 0.85.
    const float pulse = 0.5f + 0.5f * float(std::sin(scene().time().realSeconds * pulsePerSecond * 2 * 3.14159265));
    const Color c = r->material().color();
    r->material().setColor(c.withAlpha(0.55f + 0.3f * pulse));
  }
}

}  // namespace tg
