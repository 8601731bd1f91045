#include "path/path_dead_end_hint.h"

#include <cmath>
#include <vector>

#include "path/controls.h"
#include "path/map_generator.h"
#include "path/path_solver.h"
#include "path/path_tags.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "services/scale_zoom.h"

namespace tg {

namespace {
POS cellAt(Vec3 p) { return POS{int32_t(std::lround(p.x)), int32_t(std::lround(p.z))}; }
}  // namespace

void PathDeadEndHint::onFirstFrame() { show(false); }

void PathDeadEndHint::show(bool on) {
  if (GameObject* h = hint.get(); h && h->activeSelf() != on) h->setActive(on);
}

bool PathDeadEndHint::judge() const {
  const mapGenerator* m = generator.get();
  const GameObject* ball = m ? m->player.get() : nullptr;
  if (!ball) return false;
  std::vector<POS> tiles;
  for (const GameObject* t : scene().findAllByTag(tags::kFloorColor))
    tiles.push_back(cellAt(t->transform().position()));
  return !everyTileReachable(m->allPos, cellAt(ball->transform().position()), tiles);
}

void PathDeadEndHint::onFrame() {
  const mapGenerator* m = generator.get();
  const controls* c = input.get();
  const GameObject* ball = m ? m->player.get() : nullptr;
  // Tiles come back only with a retry or a new level: whatever was judged no longer holds.
  const bool restored = m && m->tileLayouts() != layouts_;
  if (m) layouts_ = m->tileLayouts();
  if (!ball || !c || m->levelCompleted() || m->generating() || c->WaitingMap || restored) {
    deadEnd_ = judged_ = false;
    restingSince_ = -1;
    show(false);
    return;
  }
  const double now = time().gameSeconds;
  // Tiles go only while the ball moves, so each rest is judged once; a dead end stays one
  // whatever the ball does, so a slide keeps the verdict.
  if (c->canMove && !c->sliding()) {
    if (restingSince_ < 0) restingSince_ = now;
    if (!judged_ && now - restingSince_ >= settleSeconds) {
      deadEnd_ = judge();
      judged_ = true;
    }
  } else {
    restingSince_ = -1;
    judged_ = false;
  }
  show(deadEnd_);
  if (deadEnd_ && now - lastPulse_ >= pulseEverySeconds) {
    if (scaleZoom* pulse = retryPulse.get()) pulse->StartShot();
    lastPulse_ = now;
  }
}

}  // namespace tg
