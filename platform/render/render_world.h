#pragma once
// The renderable components of one scene, registered while they are in the scene (templates
// never are), so that a frame is built without walking every object.
#include <algorithm>
#include <vector>

#include "platform/core/scene_system.h"

namespace tg {

class Scene;
class MeshRenderer;
class DirectionalLight;
class TrailRenderer;
class ParticleBurst;
class BackgroundImage;
class DistanceFog;

template <class T>
class ComponentList {
 public:
  void add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void remove(T* c) { std::erase(items_, c); }
  const std::vector<T*>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;  // in the order they entered, so frames are repeatable
};

class RenderWorld final : public SceneSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}
  Scene& scene() const { return scene_; }

  ComponentList<MeshRenderer> meshes;
  ComponentList<DirectionalLight> lights;
  ComponentList<TrailRenderer> trails;
  ComponentList<ParticleBurst> bursts;
  ComponentList<BackgroundImage> backgrounds;
  ComponentList<DistanceFog> fogs;

  // Advances trails and particle bursts to the scene's current game time. Marks the scene
  // changed while any of them still moves, so that their frames are drawn.
  void animate();

 private:
  Scene& scene_;
};

}  // namespace tg
