#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

void TrailRenderer::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void TrailRenderer::setStartColor(Color c) {
  if (c == startColor_) return;
  startColor_ = c;
  changed();
}

void TrailRenderer::setEndColor(Color c) {
  if (c == endColor_) return;
  endColor_ = c;
  changed();
}

void TrailRenderer::setEmitting(bool e) {
  if (e == emitting_) return;
  emitting_ = e;
  changed();
}

void TrailRenderer::clear() {
  if (points_.empty()) return;
  points_.clear();
  changed();
}

bool TrailRenderer::advance(double now) {
  const double life = timeSeconds > 0 ? timeSeconds : 0;
  const bool visibleBefore = points_.size() > 1;
  bool changed = false;
  while (!points_.empty() && now - points_.front().gameSeconds > life) {
    points_.pop_front();
    changed = true;
  }
  if (emitting_ && gameObject().activeInHierarchy()) {
    const Vec3 p = transform().position();
    // A point only where the object went: at rest the trail runs out and stops costing frames.
    if (points_.empty() || glm::length(p - points_.back().position) >= std::max(minVertexDistance, 1e-6f)) {
      points_.push_back({p, now});
      changed = true;
    }
  }
  // Points fade with age, so a visible trail changes while game time runs (not while paused).
  const bool aging = now != lastAdvanceSeconds_ && points_.size() > 1;
  lastAdvanceSeconds_ = now;
  // A lone point draws nothing: replacing it is no change worth a frame.
  return (visibleBefore || points_.size() > 1) && (changed || aging);
}

void TrailRenderer::onEnterScene() {
  points_.clear();
  lastAdvanceSeconds_ = -1;
  scene().system<RenderWorld>().trails.add(this);
}

void TrailRenderer::onLeaveScene() {
  if (auto* w = scene().findSystem<RenderWorld>()) w->trails.remove(this);
}

}  // namespace tg
