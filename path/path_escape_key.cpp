/*
 * On a frame with Escape pressed, this toggles the skins panel through the generator only if that
 * panel is active, since the same call would open a closed one; otherwise it requests the launcher
 * scene.
 */
#include "path/path_escape_key.h"

#include "path/map_generator.h"
#include "path/path_tags.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"

namespace tg {

void PathEscapeKey::onFrame() {
  if (!input().keyPressed(Key::Escape)) return;
  if (GameObject* panel = skinsPanel.get(); panel && panel->activeSelf()) {
    if (GameObject* o = scene().findByTag(tags::kMapGenerator))
      if (mapGenerator* m = o->get<mapGenerator>()) m->ShowOrHidePanelSkins();
    return;
  }
  scene().requestLoad("launcher");
}

}  // namespace tg
