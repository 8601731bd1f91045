/*
 * Opens the skins panel on the first frame or, without openSkins, feeds the solver's slides to the
 * controls one at a time, each once the ball is at rest.
 */
#include "path/path_showcase.h"

#include "path/controls.h"
#include "path/map_generator.h"

namespace tg {

void PathShowcase::onFirstFrame() {
  if (mapGenerator* g = generator.get(); g && openSkins) g->ShowOrHidePanelSkins();
}

void PathShowcase::onFrame() {
  mapGenerator* g = generator.get();
  controls* c = input.get();
  if (openSkins || !g || !c || g->levelCompleted() || !c->canMove || c->sliding()) return;
  // The solution starts from cell (1, 1), so it fits only a ball that has not left it yet.
  if (!moves_) moves_ = solveLevel(g->allPos);
  if (!moves_ || next_ >= moves_->size()) return;
  c->Move(int32_t((*moves_)[next_++]));
}

}  // namespace tg
