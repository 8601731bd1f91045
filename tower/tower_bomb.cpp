/*
 * Shows the bomb by following the controller's state, which it only reads. Each late frame a
 * changed match serial puts the bomb back; otherwise a set blast time burns the fuse, and its
 * turning to -1 sets off the blast. Fuse, spark and flash are scaled and placed from what
 * onFirstFrame recorded, not from their current values, so repeated changes do not add up.
 */
#include "tower/rules/bomb_timer.h"
#include "tower/tower_bomb.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

const gameController* towerBomb::controller() {
  if (!controller_)
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  return controller_.get();
}

void towerBomb::onFirstFrame() {
  if (GameObject* f = fuse.get()) {
    fuseScale_ = f->transform().localScale();
    fuseAt_ = f->transform().position();
  }
  if (GameObject* s = spark.get()) sparkAt_ = s->transform().position();
  if (GameObject* f = flash.get()) flashScale_ = f->transform().localScale();
}

void towerBomb::putBack() {
  blown_ = false;
  armedSeen_ = false;
  for (const ObjectRef& part : {body, cap, fuse, spark})
    if (GameObject* o = part.get()) o->setActive(true);
  if (GameObject* f = flash.get()) f->setActive(false);
  setFuse(1);
}

// The fuse keeps its foot on the bomb and loses length from the top; the spark sits there.
void towerBomb::setFuse(float left) {
  left = std::clamp(left, 0.0f, 1.0f);
  if (left == fuseLeft_) return;
  fuseLeft_ = left;
  GameObject* f = fuse.get();
  if (!f) return;
  const float length = fuseScale_.y;
  // With a length of 2 and half of it left, the fuse's centre drops by 0.5 and the spark by 1,
  // while the foot stays put.
  const Vec3 foot = fuseAt_ - Vec3(0, 0.5f * length, 0);
  f->transform().setLocalScale({fuseScale_.x, length * left, fuseScale_.z});
  f->transform().setPosition(foot + Vec3(0, 0.5f * length * left, 0));
  if (GameObject* s = spark.get()) s->transform().setPosition(sparkAt_ - Vec3(0, length * (1 - left), 0));
}

void towerBomb::blow() {
  blown_ = true;
  blownAtReal_ = time().realSeconds;
  const Vec3 at = body.get() ? body.get()->transform().position() : transform().position();
  for (const ObjectRef& part : {body, cap, fuse, spark})
    if (GameObject* o = part.get()) o->setActive(false);
  if (GameObject* f = flash.get()) {
    f->transform().setLocalScale(flashScale_);
    f->setActive(true);
  }
  // Sparks for about a real second whatever the game's speed.
  GameObject& sparks = scene().create("Bomb sparks", &gameObject());
  sparks.transform().setPosition(at);
  ParticleBurst& burst = sparks.add<ParticleBurst>();
  // At time scale 2 the sparks live 2 game seconds at speed 2 and gravity 1.25, so they cover the
  // same path as at scale 1. The floor of 0.1 keeps the divisions finite at a time scale of 0.
  const double speedUp = std::max(time().timeScale, 0.1);
  burst.count = 48;
  burst.lifetimeSeconds = 1.0 * speedUp;
  burst.speed = 4.0f / float(speedUp);
  burst.gravity = 5.0f / float(speedUp * speedUp);
  burst.sizeWorld = 0.22f;
  burst.setStartColor(sparksColor);
}

void towerBomb::onLateFrame() {
  const gameController* g = controller();
  if (!g) return;
  if (g->matchSerial() != serial_) {
    serial_ = g->matchSerial();
    putBack();
  }
  if (!blown_) {
    if (g->gameStatus == GameStatus::Playing && g->explodeOn > 0) {
      armedSeen_ = true;
      const double burn = double(BombTimer::kWarningRealSeconds * g->gameSpeed);
      // With a burn of 6 game seconds and 3 to go the share is 0.5; before the warning it exceeds
      // 1 and setFuse clamps it.
      setFuse(float((double(g->explodeOn) - time().gameSeconds) / std::max(burn, 1e-6)));
    } else if (armedSeen_ && g->explodeOn == -1) {
      blow();
    }
  }
  // The flash: grows and fades in real time, then goes.
  GameObject* f = flash.get();
  if (!blown_ || !f || !f->activeSelf()) return;
  const double t = (time().realSeconds - blownAtReal_) / std::max(flashRealSeconds, 1e-3);
  if (t >= 1) {
    f->setActive(false);
    return;
  }
  // Growth is complete at half time: with flashGrowth 5, t = 0.25 gives 3 times the size and t =
  // 0.5 gives 5, while the fading takes the full time.
  f->transform().setLocalScale(flashScale_ * float(1 + (flashGrowth - 1) * std::min(1.0, 2 * t)));
  if (MeshRenderer* r = f->get<MeshRenderer>()) {
    Color c = r->material().color();
    c.a = float(1 - t);
    r->setColor(c);
  }
}

}  // namespace tg
