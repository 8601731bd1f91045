#include "core/overlay.h"

#include <memory>

namespace tg {

namespace {
struct OverlayState {
  std::unique_ptr<Scene> scene;
  bool captures = false;
};
OverlayState& state() {
  static OverlayState s;
  return s;
}
}  // namespace

Scene& overlayScene() {
  auto& s = state();
  if (!s.scene) {
    s.scene = std::make_unique<Scene>(SceneSettings{"overlay"});
    s.scene->finishBuild();
  }
  return *s.scene;
}

void resetOverlayScene() {
  state().scene.reset();
  state().captures = false;
}

void setOverlayCapturesInput(bool captures) { state().captures = captures; }
bool overlayCapturesInput() { return state().captures; }

}  // namespace tg
