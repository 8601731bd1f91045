#pragma once
// Decides whether a frame must be drawn: only when something visible changed since the last
// drawn frame (objects, materials, user-interface elements, the screen size, the overlay),
// comparing values, not writes. The main camera's and the light's plain fields are compared
// too, since writing them notifies nobody.
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

class Scene;
class Camera;
class DirectionalLight;
class DistanceFog;

class RedrawTracker {
 public:
  bool needsRedraw(Scene& scene, const Scene* overlay) const;
  // Whether everything that changed since the last drawn frame is user interface (of the
  // scene or the overlay), so the 3-D picture of that frame may be kept.
  bool onlyInterfaceChanged(Scene& scene, const Scene* overlay) const;
  void drawn(Scene& scene, const Scene* overlay);
  // The next check says yes (a new window surface, a screenshot).
  void invalidate() { valid_ = false; }

 private:
  struct ViewValues {
    const Camera* camera = nullptr;
    float fieldOfView = 0, nearClip = 0, farClip = 0;
    Color background;
    const DirectionalLight* light = nullptr;
    Color lightColor, ambient, groundAmbient;
    float intensity = 0, shadowStrength = 0;
    bool castShadows = false;
    const DistanceFog* fog = nullptr;
    float fogStart = 0, fogEnd = 0;
    bool operator==(const ViewValues&) const = default;
  };
  static ViewValues viewValues(Scene& scene);

  bool valid_ = false;
  const Scene* scene_ = nullptr;
  uint64_t sceneStamp_ = 0;
  uint64_t interfaceStamp_ = 0;
  const Scene* overlay_ = nullptr;
  uint64_t overlayStamp_ = 0;
  uint64_t materialStamp_ = 0;
  ViewValues view_;
};

}  // namespace tg
