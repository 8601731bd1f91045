/*
 * Turns a scene into flat lists a renderer can draw without looking at the scene's objects again.
 * buildRenderFrame takes the camera first, because culling, depth order and the camera-facing
 * effects depend on its matrices. It then picks the first active background, light and fog, sorts
 * meshes into opaque, transparent and caster lists, fits the shadow box, and finally appends trail
 * and particle triangles. The helpers above it do the projection, the bounds and the effect
 * geometry.
 */
#include "platform/render/render_frame.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/background_image.h"
#include "platform/render/distance_fog.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_world.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/trail_renderer.h"

namespace tg {

// An empty box still holds zeros in min and max. Merging them would stretch the result to the
// world's origin, hence the two early exits.
void WorldBounds::add(const WorldBounds& b) {
  if (b.empty) return;
  if (empty) {
    *this = b;
    return;
  }
  min = glm::min(min, b.min);
  max = glm::max(max, b.max);
}

// Emptying the vectors keeps their storage, so a frame object that is filled again and again
// seldom allocates.
void RenderFrame::clear() {
  hasCamera = false;
  backgroundImage = nullptr;
  opaque.clear();
  transparent.clear();
  effects.clear();
  shadowCasterItems.clear();
  shadowCasters = WorldBounds{};
  hasShadowCasters = false;
  shadowBox = ShadowBox{};
  lightViewProjection = Mat4(1);
  light = FrameLight{};
}

Mat4 perspectiveForView(float fov, Vec2 screen, float nearClip, float farClip) {
  // The limits here keep the matrix finite: a screen of height 0 counts as 1, and far is pushed
  // past near. With near 0.3 and far 0.1, far becomes 0.3003.
  const float aspect = screen.x / std::max(screen.y, 1.0f);
  const float n = std::max(nearClip, 1e-4f);
  const float f = std::max(farClip, n * 1.001f);
  const float fovRadians = glm::radians(std::clamp(fov, 0.01f, 179.0f));
  // OpenGL's clip space looks down -z: flip our forward before projecting.
  return glm::perspective(fovRadians, std::max(aspect, 1e-4f), n, f) * glm::scale(Mat4(1), Vec3(1, 1, -1));
}

bool boundsInView(const Mat4& vp, const Mat4& world, const LocalBounds& b) {
  const Mat4 m = vp * world;
  // Bit i set: every corner so far lies outside clip plane i.
  unsigned outsideAll = 0x3F;
  // The bits of c pick a corner: c = 5 (binary 101) takes max.x, min.y, max.z. Comparing with w
  // instead of dividing by it keeps the test valid for corners behind the camera.
  for (int c = 0; c < 8; ++c) {
    const Vec4 local{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z, 1};
    const Vec4 p = m * local;
    unsigned out = 0;
    if (p.x < -p.w) out |= 1;
    if (p.x > p.w) out |= 2;
    if (p.y < -p.w) out |= 4;
    if (p.y > p.w) out |= 8;
    if (p.z < -p.w) out |= 16;
    if (p.z > p.w) out |= 32;
    outsideAll &= out;
    // No single plane has all corners so far on its outer side, and further corners cannot change
    // that. A box beyond a corner of the view can therefore pass although none of it shows.
    if (!outsideAll) return true;
  }
  return false;
}

WorldBounds worldBounds(const Mat4& world, const LocalBounds& b) {
  const Vec3 centre = (b.min + b.max) * 0.5f;
  const Vec3 half = (b.max - b.min) * 0.5f;
  const Vec3 c = Vec3(world * Vec4(centre, 1));
  const glm::mat3 r(world);
  // Each world axis sums the absolute share of the three local half sizes, which gives the
  // tightest axis-aligned box without visiting corners. A unit cube turned 45 degrees about y gets
  // 0.707 * 0.5 + 0.707 * 0.5 = 0.707 as its x half size.
  const Vec3 e{std::abs(r[0][0]) * half.x + std::abs(r[1][0]) * half.y + std::abs(r[2][0]) * half.z,
               std::abs(r[0][1]) * half.x + std::abs(r[1][1]) * half.y + std::abs(r[2][1]) * half.z,
               std::abs(r[0][2]) * half.x + std::abs(r[1][2]) * half.y + std::abs(r[2][2]) * half.z};
  return {c - e, c + e, false};
}

namespace {

void addTrail(const TrailRenderer& trail, const RenderFrame& frame, double now, std::vector<EffectVertex>& out) {
  const auto& pts = trail.points();
  if (pts.empty()) return;
  // The recorded points, oldest first, then the object itself as the head.
  std::vector<TrailRenderer::Point> line(pts.begin(), pts.end());
  const Vec3 head = trail.transform().position();
  // The head closes the gap between the last recorded point and the object. A head that lies on
  // that point is left out, since it would add a segment without length.
  if (trail.emitting() && trail.gameObject().activeInHierarchy() && glm::length(head - line.back().position) > 1e-5f)
    line.push_back({head, now});
  if (line.size() < 2) return;
  const Color tint = trail.sharedMaterial()->color();
  const double life = std::max(trail.timeSeconds, 1e-6);
  auto colourAt = [&](double age) {
    const float k = float(std::clamp(age / life, 0.0, 1.0));
    const Color a = trail.startColor(), b = trail.endColor();
    return Color{(a.r + (b.r - a.r) * k) * tint.r, (a.g + (b.g - a.g) * k) * tint.g,
                 (a.b + (b.b - a.b) * k) * tint.b, (a.a + (b.a - a.a) * k) * tint.a};
  };
  std::vector<EffectVertex> strip;
  strip.reserve(line.size() * 2);
  for (size_t i = 0; i < line.size(); ++i) {
    const Vec3 p = line[i].position;
    // The direction runs from the previous point to the next, and the ends use themselves for the
    // missing neighbour. The tiny x offset keeps normalize from dividing by zero when both
    // coincide.
    const Vec3 along = glm::normalize(line[std::min(i + 1, line.size() - 1)].position - line[i > 0 ? i - 1 : 0].position +
                                      Vec3(1e-7f, 0, 0));
    // Perpendicular to both the path and the line to the camera, so the ribbon shows its broad
    // side. Looking straight along the path makes the cross product vanish, and world x stands in.
    Vec3 side = glm::cross(along, frame.cameraPosition - p);
    const float len = glm::length(side);
    side = len > 1e-6f ? side / len : Vec3(1, 0, 0);
    const double age = now - line[i].gameSeconds;
    const float k = float(std::clamp(age / life, 0.0, 1.0));
    const float half = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * k);
    const Color c = colourAt(age);
    strip.push_back({p - side * half, c, {0, -1}});
    strip.push_back({p + side * half, c, {0, 1}});
  }
  // Two strip vertices per point, two triangles per gap: 3 points give 6 strip vertices and 12 in
  // the output. Separate triangles let trails and particles share one list.
  for (size_t i = 0; i + 3 < strip.size(); i += 2) {
    out.push_back(strip[i]);
    out.push_back(strip[i + 1]);
    out.push_back(strip[i + 2]);
    out.push_back(strip[i + 2]);
    out.push_back(strip[i + 1]);
    out.push_back(strip[i + 3]);
  }
}

constexpr float kRoundParticleGrowth = 1.6f;

void addParticles(const ParticleBurst& burst, const Mat4& view, double now, std::vector<EffectVertex>& out) {
  static thread_local std::vector<ParticleBurst::Particle> particles;
  // The buffer outlives the call, so the bursts of a frame reuse its storage; it must be emptied
  // before each one.
  particles.clear();
  burst.particlesAt(now, particles);
  // Camera-facing squares: the view's right and up axes in world space.
  const Vec3 right = glm::normalize(Vec3(view[0][0], view[1][0], view[2][0]));
  // glm stores columns first, so the second index picks the row. The rows of a view rotation are
  // the camera's axes in the world.
  const Vec3 up = glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
  for (const auto& p : particles) {
    // The disc inside the square is drawn: a larger square keeps a particle's apparent size.
    const float half = p.size * 0.5f * kRoundParticleGrowth;
    const Vec3 r = right * half, u = up * half;
    const EffectVertex a{p.position - r - u, p.color, {-1, -1}}, b{p.position + r - u, p.color, {1, -1}},
        c{p.position + r + u, p.color, {1, 1}}, d{p.position - r + u, p.color, {-1, 1}};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

}  // namespace

void buildRenderFrame(Scene& scene, RenderFrame& frame) {
  frame.clear();
  frame.screen = scene.screenSize();
  RenderWorld* world = scene.findSystem<RenderWorld>();
  Camera* camera = Camera::main(scene);
  if (camera) {
    frame.hasCamera = true;
    frame.background = camera->background;
    frame.view = camera->viewMatrix();
    frame.projection = perspectiveForView(camera->fieldOfViewDegrees, frame.screen, camera->nearClip, camera->farClip);
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = camera->transform().position();
  }
  // Without a RenderWorld the frame still carries the screen and camera, enough to show a plain
  // background.
  if (!world) return;

  for (const BackgroundImage* b : world->backgrounds.items())
    if (b->gameObject().activeInHierarchy()) {
      frame.backgroundImage = b;
      break;
    }
  for (const DirectionalLight* l : world->lights.items()) {
    if (!l->gameObject().activeInHierarchy()) continue;
    frame.light.direction = glm::normalize(l->transform().forward());
    frame.light.color = l->color;
    frame.light.intensity = l->intensity;
    frame.light.ambient = l->ambient;
    frame.light.groundAmbient = l->groundAmbient;
    frame.light.castShadows = l->castShadows;
    frame.light.shadowStrength = std::clamp(l->shadowStrengthPercent / 100.0f, 0.0f, 1.0f);
    break;
  }

  for (const DistanceFog* fog : world->fogs.items())
    if (fog->gameObject().activeInHierarchy()) {
      // The end must lie beyond 0 because the start is raised to 0 below; together the two
      // conditions keep the fog's range longer than zero.
      frame.fog.enabled = fog->endUnits > fog->startUnits && fog->endUnits > 0;
      frame.fog.startUnits = std::max(0.0f, fog->startUnits);
      frame.fog.endUnits = fog->endUnits;
      break;
    }

  for (MeshRenderer* r : world->meshes.items()) {
    const GameObject& o = r->gameObject();
    bool drawn = false;
    if (frame.hasCamera && r->enabled() && o.activeInHierarchy() && !o.isBeingDestroyed()) {
      const Mat4 m = o.transform().worldMatrix();
      const LocalBounds lb = meshBounds(r->mesh());
      const Material* mat = r->sharedMaterial().get();
      const float depth = (frame.view * m[3]).z;
      const DrawItem item{m, mat, r->mesh(), depth, r->castShadows, r};
      // Casters are collected before the view test, since an object outside the picture can throw
      // its shadow into it.
      if (!mat->transparent() && r->castShadows) {
        frame.shadowCasters.add(worldBounds(m, lb));
        frame.shadowCasterItems.push_back(item);
      }
      if (boundsInView(frame.viewProjection, m, lb)) {
        drawn = true;
        (mat->transparent() ? frame.transparent : frame.opaque).push_back(item);
      }
    }
    // Set for each renderer in the list, also for hidden ones and without a camera, so no flag
    // stays from an earlier frame.
    r->setDrawnLastFrame(drawn);
  }
  // Blending needs the farthest first. The stable sort keeps items of equal depth in list order,
  // so they do not swap places between frames.
  std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  if (frame.hasCamera && frame.light.castShadows && !frame.shadowCasters.empty) {
    WorldBounds receivers;
    // Only opaque meshes in view count as receivers, so the box's depth follows what the picture
    // shows.
    for (const DrawItem& d : frame.opaque) receivers.add(worldBounds(d.world, meshBounds(d.mesh)));
    frame.hasShadowCasters = true;
    frame.shadowBox = fitShadowBox(frame, receivers);
    frame.lightViewProjection = shadowViewProjection(frame.shadowBox);
  }

  if (!frame.hasCamera) return;
  const double now = scene.time().gameSeconds;
  for (const TrailRenderer* t : world->trails.items())
    if (t->gameObject().activeInHierarchy()) addTrail(*t, frame, now, frame.effects);
  for (const ParticleBurst* b : world->bursts.items())
    if (b->gameObject().activeInHierarchy()) addParticles(*b, frame.view, now, frame.effects);
}

}  // namespace tg
