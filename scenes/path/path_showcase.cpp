// Two views of the path scene for pictures and demos: the first level played to its
// completion panel by itself, and the skins panel open.
#include "path/controls.h"
#include "path/map_generator.h"
#include "path/path_showcase.h"
#include "path/path_tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/path/path_scene.h"

namespace tg {

namespace {

void addShowcase(Scene& scene, bool openSkins) {
  buildPathScene(scene);
  mapGenerator* g = scene.findByTag(tags::kMapGenerator)->get<mapGenerator>();
  // No interstitial over the completion panel in the picture.
  if (!openSkins) g->useAds = false;
  PathShowcase& s = scene.create("Showcase").add<PathShowcase>();
  s.openSkins = openSkins;
  s.generator = g;
  s.input = scene.findByTag(tags::kPlayerController)->get<controls>();
}

}  // namespace

void buildPathCompletedScene(Scene& scene) { addShowcase(scene, false); }
void buildPathSkinsScene(Scene& scene) { addShowcase(scene, true); }

}  // namespace tg
