#include "platform/core/overlay.h"

#include <memory>

namespace tg {

namespace {
struct OverlayState {
  std::unique_ptr<Scene> scene;
  bool captures = false;
};
OverlayState& state() {
  // The object table must outlive the overlay scene, whose objects live in it: make sure it is
  // constructed first, so that it is destroyed last at exit.
  static OverlayState s = (ObjectTable::instance(), OverlayState{});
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
