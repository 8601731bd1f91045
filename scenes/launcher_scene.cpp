#include "launcher_scene.h"

namespace tg {

// Placeholder until the scene's content is built: a camera-less, empty scene.
void buildLauncherScene(Scene& scene) { scene.create("launcher"); }

}  // namespace tg
