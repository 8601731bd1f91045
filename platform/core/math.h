#pragma once
// World conventions shared by every layer:
// - y is up; the world is left-handed: a camera looking along +z with y up sees +x to its right.
// - An object's forward is its local +z, its right local +x, its up local +y.
// - Euler angles (x, y, z) are degrees, applied z first, then x, then y, about the world axes
//   (R = Ry * Rx * Rz). A positive y angle turns +z towards +x, a positive x angle turns +z
//   towards -y (a camera tilts down), a positive z angle turns +x towards +y.
// The rotation matrices themselves are the ordinary ones; only the renderer's view transform
// has to account for the left-handed camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler degrees (applied z, x, then y) to a rotation.
Quat quatFromEulerDegrees(Vec3 degrees);
// The inverse: angles in (-180, 180], x in [-90, 90].
Vec3 eulerDegreesFromQuat(Quat q);
// A rotation about `axis` (any length > 0) by `degrees`, positive as the axis rules above.
Quat quatFromAxisDegrees(Vec3 axis, float degrees);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat quatLookRotation(Vec3 forward, Vec3 up = kUp);

}  // namespace tg
