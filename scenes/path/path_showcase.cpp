// Two views of the path scene for pictures and demos: the first level played to its
// completion panel by itself, and the skins panel open.
#include <optional>
#include <vector>

#include "path/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "scenes/path/path_scene.h"
#include "path/path_solver.h"
#include "path/path_tags.h"

namespace tg {

namespace {

// Plays the level with the solver's slides (through the same operation the arrow keys
// reach), or opens the skins panel once the level is there.
class PathShowcase : public BehaviourOf<PathShowcase> {
 public:
  bool openSkins = false;
  Ref<mapGenerator> generator;
  Ref<controls> input;

  void onFirstFrame() override {
    if (mapGenerator* g = generator.get(); g && openSkins) g->ShowOrHidePanelSkins();
  }
  void onFrame() override {
    mapGenerator* g = generator.get();
    controls* c = input.get();
    if (openSkins || !g || !c || g->levelCompleted() || !c->canMove || c->sliding()) return;
    if (!moves_) moves_ = solveLevel(g->allPos);
    if (!moves_ || next_ >= moves_->size()) return;
    c->Move(int32_t((*moves_)[next_++]));
  }

 private:
  std::optional<std::vector<Direction>> moves_;
  size_t next_ = 0;
};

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
