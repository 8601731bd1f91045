#include "tower_scene.h"

#include "coming_soon_scene.h"

namespace tg {

// The tower game's own content arrives with its issue; until then the screen says so.
void buildTowerScene(Scene& scene) {
  buildComingSoonScene(scene, "Tower", "Pull blocks from the tower,\none turn each, and keep it standing.",
                       Color{0.35f, 0.22f, 0.12f, 1}, Color{0.78f, 0.58f, 0.36f, 1});
}

}  // namespace tg
