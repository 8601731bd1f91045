#pragma once
// A perspective camera: it looks along its object's forward (+z) with its local y up; +x of
// its view is to the right of the screen (the world is left-handed). Screen points are
// drawable pixels with the origin at the bottom left; the third coordinate of a screen point
// is the depth in front of the camera, in world units. Pure math, the same with or without
// a window.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tg {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Cloneable<Camera> {
 public:
  float fieldOfViewDegrees = 60;  // vertical
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.2f, 0.25f, 0.3f, 1};

  // The scene's main camera: the first active object carrying a Camera, preferring one
  // tagged "MainCamera". Null when there is none.
  static Camera* main(const Scene& scene);

  void setFieldOfView(float degrees);
  Vec3 worldToScreen(Vec3 world, Vec2 screenPixels) const;
  Vec3 screenToWorld(Vec3 screen, Vec2 screenPixels) const;
  Ray screenRay(Vec2 screenPoint, Vec2 screenPixels) const;
  // World to view space: x right, y up, z forward (depth).
  Mat4 viewMatrix() const;
  ScreenPart screenPart() const override { return ScreenPart::World; }
};

}  // namespace tg
