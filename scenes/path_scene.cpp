#include "path_scene.h"

namespace tg {

// Placeholder until the scene's content is built: a camera-less, empty scene.
void buildPathScene(Scene& scene) { scene.create("path"); }

}  // namespace tg
