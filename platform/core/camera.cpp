/*
 * Finds the scene's main camera and converts points between world space and screen pixels. Both
 * conversions use the same half-angle tangent and aspect, and viewMatrix gives both the camera's
 * placement, so a change to one must be mirrored in the other.
 */
#include "platform/core/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"

namespace tg {

Camera* Camera::main(const Scene& scene) {
  // Asked several times a frame: the answer holds until an object, a tag, an activity or a
  // component changes, and is then found again in one pass over the objects.
  Scene::KeptLookup& kept = scene.mainCameraLookup();
  // The stamp decides, not the pointer, so a kept null also spares the search.
  if (kept.stamp == scene.objectsStamp()) return static_cast<Camera*>(kept.found);
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  scene.firstObject([&](const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    Camera* c = o.get<Camera>();
    if (!c) return false;
    if (o.compareTag("MainCamera")) {
      tagged = c;
      return true;
    }
    if (!first) first = c;
    return false;
  });
  kept.stamp = scene.objectsStamp();
  kept.found = tagged ? tagged : first;
  return static_cast<Camera*>(kept.found);
}

void Camera::setFieldOfView(float degrees) {
  if (degrees == fieldOfViewDegrees) return;
  fieldOfViewDegrees = degrees;
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Only position and rotation enter, so the object's scale never distorts depth.
  const Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
  const Vec3 v = Vec3(viewMatrix() * Vec4(world, 1));
  const float tanHalf = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
  const float aspect = screen.x / std::max(screen.y, 1.0f);
  const float depth = v.z;
  // Avoids dividing by zero in the camera's plane. Negative depths stay, so points behind the
  // camera land mirrored; callers can tell by the returned z.
  const float d = std::abs(depth) < 1e-12f ? 1e-12f : depth;
  const float ndcX = v.x / (d * tanHalf * aspect);
  const float ndcY = v.y / (d * tanHalf);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, depth};
}

Vec3 Camera::screenToWorld(Vec3 s, Vec2 screen) const {
  const float tanHalf = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
  const float aspect = screen.x / std::max(screen.y, 1.0f);
  const float ndcX = s.x / std::max(screen.x, 1.0f) * 2 - 1;
  const float ndcY = s.y / std::max(screen.y, 1.0f) * 2 - 1;
  // At 90 degrees on a 200 by 100 screen, (200, 50, 10) has ndc (1, 0) and aspect 2, giving view
  // point (20, 0, 10).
  const Vec3 view{ndcX * tanHalf * aspect * s.z, ndcY * tanHalf * s.z, s.z};
  return Vec3(glm::inverse(viewMatrix()) * Vec4(view, 1));
}

Ray Camera::screenRay(Vec2 p, Vec2 screen) const {
  const Vec3 a = transform().position();
  const Vec3 b = screenToWorld({p.x, p.y, 1}, screen);
  return {a, glm::normalize(b - a)};
}

}  // namespace tg
