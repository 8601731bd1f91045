#include "platform/core/math.h"

#include <cmath>

namespace tg {

Quat quatFromAxisDegrees(Vec3 axis, float degrees) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat quatFromEulerDegrees(Vec3 d) {
  return quatFromAxisDegrees(kUp, d.y) * quatFromAxisDegrees(kRight, d.x) *
         quatFromAxisDegrees(kForward, d.z);
}

Vec3 eulerDegreesFromQuat(Quat q) {
  // For R = Ry Rx Rz: R[1][2] (row 1, column 2) = -sin x, R[1][0] = cos x sin z,
  // R[1][1] = cos x cos z, R[0][2] = sin y cos x, R[2][2] = cos y cos x.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn about the vertical into y.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto deg = [](float r) {
    float v = glm::degrees(r);
    if (v <= -180.0f) v += 360.0f;
    return v;
  };
  return {deg(x), deg(y), deg(z)};
}

Quat quatLookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);  // right = up x forward keeps +x to the right of +z with y up
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace tg
