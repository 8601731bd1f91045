/*
 * Works out a burst from its seed and the time since play(), keeping no state per particle, so
 * drawing does not depend on earlier frames. Entering the scene picks a new seed, registers with
 * RenderWorld and starts; advance() ends the burst and may destroy its object.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

namespace {
// A small fixed hash, so a burst looks the same on every run and machine.
float unitFromHash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
  return float(x & 0xFFFFFF) / float(0xFFFFFF);
}

uint32_t nextBurstSeed() {
  static uint32_t seed = 0x9e3779b9U;
  seed += 0x6d2b79f5U;
  return seed;
}
}  // namespace

void ParticleBurst::setStartColor(Color c) {
  if (c == startColor_) return;
  startColor_ = c;
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void ParticleBurst::play(double now) {
  origin_ = transform().position();
  startSeconds_ = now;
  playing_ = true;
  // Equals no game time from zero up, so the next advance() reports a change even if the clock
  // stands still.
  lastAdvanceSeconds_ = -1;
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

bool ParticleBurst::alive(double now) const { return playing_ && now - startSeconds_ < lifetimeSeconds; }

void ParticleBurst::particlesAt(double now, std::vector<Particle>& out) const {
  if (!alive(now)) return;
  const float t = float(now - startSeconds_);
  const float life = float(std::max(lifetimeSeconds, 1e-6));
  const float fade = std::clamp(1.0f - t / life, 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    // Each particle uses three hash inputs, k to k + 2, so neighbours share none.
    const uint32_t k = seed_ + uint32_t(i) * 3u;
    // Directions spread over the upper half sphere and a little below, speeds vary.
    const float azimuth = unitFromHash(k) * 6.2831853f;
    // From -0.2 to 1.0 of a quarter turn: 18 degrees below level to straight up.
    const float elevation = (unitFromHash(k + 1) * 1.2f - 0.2f) * 1.5707963f;
    const float v = speed * (0.5f + 0.5f * unitFromHash(k + 2));
    const Vec3 dir{std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)};
    Vec3 p = origin_ + dir * v * t;
    p.y -= 0.5f * gravity * t * t;
    // At half the lifetime fade is 0.5, so size is 0.7 of sizeWorld and alpha is halved.
    out.push_back({p, sizeWorld * (0.4f + 0.6f * fade), startColor_.withAlpha(startColor_.a * fade)});
  }
}

bool ParticleBurst::advance(double now) {
  if (!playing_) return false;
  const bool moved = now != lastAdvanceSeconds_;
  lastAdvanceSeconds_ = now;
  if (alive(now)) return moved;
  // Later calls now return false until play() runs again, so the end is handled once.
  playing_ = false;
  if (destroyObjectWhenDone)
    if (Scene* s = gameObject().sceneIfAny()) s->destroy(&gameObject());
  return true;  // the last frame without particles must be drawn too
}

void ParticleBurst::onEnterScene() {
  seed_ = nextBurstSeed();
  scene().system<RenderWorld>().bursts.add(this);
  play(scene().time().gameSeconds);
}

void ParticleBurst::onLeaveScene() {
  if (auto* w = scene().findSystem<RenderWorld>()) w->bursts.remove(this);
}

}  // namespace tg
