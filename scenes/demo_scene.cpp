#include "demo_scene.h"

namespace tg {

// Placeholder until the scene's content is built: a camera-less, empty scene.
void buildDemoScene(Scene& scene) { scene.create("demo"); }

}  // namespace tg
