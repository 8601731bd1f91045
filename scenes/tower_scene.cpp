#include "tower_scene.h"

namespace tg {

// Placeholder until the scene's content is built: a camera-less, empty scene.
void buildTowerScene(Scene& scene) { scene.create("tower"); }

}  // namespace tg
