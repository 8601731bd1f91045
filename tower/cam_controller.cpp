/*
 * Moves the camera around the tower. Callers set a height fraction, directly or through
 * lookAtHeight, and an orbit speed; onFrame turns them into motion. The fraction becomes a target
 * height inside the span of the standing blocks, and during a match the camera eases towards that
 * height and towards its framing distance from the pivot's axis. The target is recomputed when the
 * fraction or the framing changes, not when the tower itself grows or shrinks.
 */
#include "tower/cam_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tower/block_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

void camController::onFirstFrame() {
  if (GameObject* o = scene().findByTag(tags::kGameController)) gc_ = o->get<gameController>();
}

// With orbitSpeed 20, 50 percent stores 10, which onFrame multiplies by orbitSpeedMod (2) to turn
// by 20 per second.
void camController::SetOrbitSpeed(float percent) { currentOrbit_ = orbitSpeed * percent / 100; }

void camController::Zoom(int32_t qty) {
  if (Camera* cam = gameObject().get<Camera>())
    cam->setFieldOfView(std::min(kZoomMaxFov, std::max(kZoomMinFov, cam->fieldOfViewDegrees + float(qty))));
}

// The infinities make the first counted block set both ends. With none counted, bottom stays above
// top and the result is false; a single block gives equal ends and true.
bool camController::towerSpan(float& bottom, float& top) const {
  const gameController* g = gc_.get();
  if (!g) return false;
  top = -std::numeric_limits<float>::infinity();
  bottom = std::numeric_limits<float>::infinity();
  for (const ObjectRef& ref : g->allBlocks) {
    const GameObject* b = ref.get();
    if (!b || b->isBeingDestroyed()) continue;
    // A block on its way out (freed, or thrown by the blast past the ground) is no longer
    // part of the tower's span.
    if (const blockController* bc = b->get<blockController>(); bc && bc->falling) continue;
    const float y = b->transform().localPosition().y;
    top = std::max(top, y);
    bottom = std::min(bottom, y);
  }
  return bottom <= top;
}

void camController::lookAtHeight(float worldY) {
  float bottom = 0, top = 0;
  if (!towerSpan(bottom, top)) return;
  // The inverse of the mix in recomputeTarget: for blocks from 0 to 10, a worldY of 7.5 gives
  // 0.25. When all blocks share one height the division is skipped and 1 is used.
  percentHeight = top > bottom ? std::clamp(1 - (worldY - bottom) / (top - bottom), 0.0f, 1.0f) : 1.0f;
}

float camController::framing() const {
  const Vec2 screen = scene().screenSize();
  return screen.x > screen.y ? landscapeFraming : 1.0f;
}

void camController::frameTower(float approach) {
  const GameObject* pivot = rotationPivot.get();
  if (!pivot) return;
  const Vec3 axis = pivot->transform().position();
  const Vec3 rest = gameController::restingCameraPosition();
  const float want = glm::length(Vec2{rest.x - axis.x, rest.z - axis.z}) * framing();
  Transform& tr = transform();
  const Vec3 pos = tr.position();
  const Vec2 away{pos.x - axis.x, pos.z - axis.z};
  const float now = glm::length(away);
  // The first test protects the division by now below; the second leaves a camera that has arrived
  // alone.
  if (now < 1e-3f || std::abs(now - want) < 1e-3f) return;
  // Scales the horizontal offset, so the direction from the axis is kept: from 10 towards 6 with
  // approach 0.25 the factor is 0.9 and the new distance 9.
  const Vec2 at = away * ((now + (want - now) * approach) / now);
  tr.setPosition({axis.x + at.x, pos.y, axis.z + at.y});
}

float camController::levelHeight() const { return transform().position().y - heightOffset * framing(); }

void camController::recomputeTarget() {
  float bottom = 0, top = 0;
  if (!towerSpan(bottom, top)) return;  // no block: keep the last target
  // Closer to the tower (a wide window), the camera keeps the same view down onto it.
  const float offset = heightOffset * framing();
  top += offset;
  bottom += offset;
  // Blocks from 0 to 10 with an offset of 5 span 5 to 15; at percentHeight 0.25 the target is
  // 12.5, that is block height 7.5 plus the offset.
  const float t = bottom + (top - bottom) * (1 - percentHeight);
  targetHeight_ = std::min(top, std::max(bottom, t));
}

void camController::onFrame() {
  if (percentHeight != prevHeightPercent_ || framing() != prevFraming_) {
    prevHeightPercent_ = percentHeight;
    prevFraming_ = framing();
    recomputeTarget();
  }
  const float dt = float(time().frameSeconds);
  Transform& tr = transform();
  if (currentOrbit_ != 0) {
    if (const GameObject* pivot = rotationPivot.get()) {
      const Vec3 p = pivot->transform().position();
      // lookAt supplies the heading, then the pitch is replaced by the fixed tilt, and the turn
      // about the vertical axis keeps the distance to the pivot.
      tr.lookAt(p, kUp);
      const Vec3 e = tr.eulerDegrees();
      tr.setEulerDegrees({kOrbitTiltDegrees, e.y, e.z});
      tr.rotateAround(p, kUp, currentOrbit_ * dt * orbitSpeedMod);
    }
  }
  const gameController* g = gc_.get();
  if (g && g->gameStatus == GameStatus::Playing) {
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float s = std::clamp(dt * smoothSpeed, 0.0f, 1.0f);
    const Vec3 pos = tr.position();
    tr.setPosition(pos + (Vec3{pos.x, targetHeight_, pos.z} - pos) * s);
    frameTower(s);
  }
}

}  // namespace tg
