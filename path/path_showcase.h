#pragma once
// Plays the level with the solver's slides, through the same operation the arrow keys reach,
// up to its completion panel; or, with `openSkins`, opens the skins panel instead. For the
// pictures and demos of the path scene.
#include <cstddef>
#include <optional>
#include <vector>

#include "path/path_solver.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class controls;
class mapGenerator;

class PathShowcase : public BehaviourOf<PathShowcase> {
 public:
  bool openSkins = false;
  Ref<mapGenerator> generator;  // scene
  Ref<controls> input;          // scene

  void onFirstFrame() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("generator", generator).fromScene("input", input);
  }

 private:
  std::optional<std::vector<Direction>> moves_;
  size_t next_ = 0;
};

}  // namespace tg
