/*
 * Each late frame looks through the controller's blocks for one in hand, projects a point above it
 * onto the screen and puts the disc there, its colours and symbol chosen by whether the block
 * still touches anything. The controller is found by tag and kept while its handle holds.
 * shownOver_ and showedFree_ record the outcome.
 */
#include "tower/tower_held_cue.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tower/block_controller.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

void setPictureIfNew(Image& image, const Picture& p) {
  if (image.picture() != p) image.setPicture(p);
}

}  // namespace

void towerHeldCue::onLateFrame() {
  if (!controller_.get())
    if (GameObject* o = scene().findByTag(tags::kGameController)) controller_ = Ref<gameController>(o->get<gameController>());
  const gameController* g = controller_.get();
  GameObject* held = nullptr;
  // Outside a running match held stays null, which hides the mark below.
  if (g && g->gameStatus == GameStatus::Playing)
    for (const ObjectRef& ref : g->allBlocks)
      if (GameObject* b = ref.get(); b && !b->isBeingDestroyed())
        if (const blockController* bc = b->get<blockController>(); bc && bc->pickedUp && !bc->falling) held = b;
  GameObject* disc = badge.get();
  Camera* cam = Camera::main(scene());
  if (!disc) return;
  Vec3 onScreen{0, 0, -1};
  const Vec2 screen = scene().screenSize();
  if (held && cam) onScreen = cam->worldToScreen(held->transform().position() + Vec3{0, liftUnits, 0}, screen);
  // With no main camera onScreen keeps its z of -1, so this test hides the mark then too.
  if (!held || onScreen.z <= 0) {
    disc->setActive(false);
    shownOver_ = ObjectRef();
    return;
  }
  const bool free = held->get<blockController>()->touchedObjects() == 0;
  shownOver_ = ObjectRef(held);
  showedFree_ = free;
  disc->setActive(true);
  if (RectTransform* rt = disc->get<RectTransform>()) {
    const float k = RectTransform::scaleFactor(screen);
    // From screen to interface units: x 600 at factor 2 becomes 300.
    const Vec2 at = k > 0 ? Vec2{onScreen.x, onScreen.y} / k : Vec2{0, 0};
    // Shifts of half a unit or less are skipped, sparing a changed() call while the block rests.
    if (glm::length(rt->anchoredPosition - at) > 0.5f) {
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = at;
      rt->changed();
    }
  }
  if (Image* img = disc->get<Image>()) img->setColor(free ? freeDisc : touchingDisc);
  if (GameObject* s = symbol.get())
    if (Image* img = s->get<Image>()) {
      setPictureIfNew(*img, free ? freeSymbol : touchingSymbol);
      img->setColor(free ? freeMark : touchingMark);
    }
}

}  // namespace tg
