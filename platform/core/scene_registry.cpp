/*
 * Looks up a scene's builder by name and runs it on a fresh scene.
 */
#include "platform/core/scene_registry.h"

namespace tg {

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : builders_) out.push_back(name);
  return out;
}

std::unique_ptr<Scene> SceneRegistry::load(const std::string& name, SceneSettings settings) const {
  auto it = builders_.find(name);
  if (it == builders_.end()) return nullptr;
  settings.name = name;
  auto scene = std::make_unique<Scene>(std::move(settings));
  it->second(*scene);
  // A builder may have finished the build itself; finishBuild asserts on a second call.
  if (scene->building()) scene->finishBuild();
  return scene;
}

}  // namespace tg
