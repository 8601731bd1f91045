#include "path_scene.h"

#include "coming_soon_scene.h"

namespace tg {

// The path game's own content arrives with its issue; until then the screen says so.
void buildPathScene(Scene& scene) {
  buildComingSoonScene(scene, "Path", "Swipe the ball through the grid\nuntil every colour tile is gone.",
                       Color{0.1f, 0.3f, 0.28f, 1}, Color{0.45f, 0.8f, 0.65f, 1});
}

}  // namespace tg
