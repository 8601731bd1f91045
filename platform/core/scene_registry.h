#pragma once
// Scenes are built by code and loaded by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace tg {

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
  bool has(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> names() const;
  // Builds the named scene and runs its creation handlers; null for an unknown name.
  std::unique_ptr<Scene> load(const std::string& name, SceneSettings settings) const;

 private:
  std::map<std::string, SceneBuilder> builders_;
};

}  // namespace tg
