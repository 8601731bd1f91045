// The panel over a completed level: its title, the points earned, the way on, the way back
// to the same level, the double-points offer and the promotion carousel.
#include "scenes/ui/carousel_panel.h"
#include "path/map_generator.h"
#include "scenes/path/path_scene_parts.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"

namespace tg {

// Builds the panel switched off and hands the generator the texts, the offer and the panel itself.
// The fit behaviour goes on the generator's object, outside the panel, so switching the panel off
// does not switch it off too.
void buildPathCompletionPanel(Scene& scene, mapGenerator& generator) {
  // Over the grid, which takes no touches while it is up.
  const DimmedCard screen = makeDimmedCard(scene, nullptr, "Completion panel", Color{0.02f, 0.03f, 0.06f, 0.55f},
                                           "Completion card", {0, 170}, {900, 980}, Color{0.98f, 0.97f, 0.94f, 1});
  GameObject& panel = *screen.shade;
  GameObject& card = *screen.card;

  GameObject& title = scene.create("Title", &card);
  title.add<RectTransform>().at({0.5f, 1}, {0, -120}, {860, 130});
  GameObject& titleText = makeLabel(scene, title, "Level 1 completed!", 68, Color{0.12f, 0.14f, 0.2f, 1}, true);
  generator.panelCompletedText = &titleText;

  GameObject& points = scene.create("Points earned", &card);
  points.add<RectTransform>().at({0.5f, 1}, {0, -240}, {860, 100});
  GameObject& pointsText = makeLabel(scene, points, "+0 points earned", 54, Color{0.15f, 0.5f, 0.3f, 1}, true);
  generator.pointsEarned = &pointsText;

  // The handlers share this reference and look it up on each tap, so a tap does nothing once the
  // generator is gone.
  const Ref<mapGenerator> g = &generator;
  // Placed from the card's top, which stays where it is when the card closes its gap.
  makePathButton(scene, card, "Next level", "Next level", {0.5f, 1}, {0, -400}, {640, 160},
                 Color{0.16f, 0.62f, 0.38f, 1}, [g] {
                   if (mapGenerator* m = g.get()) m->GoToNextLevel();
                 }, 58);
  makePathButton(scene, card, "Play again", "Play again", {0.5f, 1}, {0, -590}, {640, 140},
                 Color{0.25f, 0.32f, 0.45f, 1}, [g] {
                   if (mapGenerator* m = g.get()) m->RepeatLevel();
                 }, 50);

  GameObject& offer = scene.create("Double points offer", &card);
  // Anchored to the card's bottom edge, unlike the buttons above, so the space it takes can be cut
  // from the card's lower end.
  offer.add<RectTransform>().at({0.5f, 0}, {0, 150}, {760, 170});
  makePathButton(scene, offer, "Double points", "Watch a video: double points", {0.5f, 0.5f}, {0, 0}, {760, 150},
                 Color{0.85f, 0.45f, 0.1f, 1}, [g] {
                   if (mapGenerator* m = g.get()) m->RequestRewarded(2);
                 }, 42);
  generator.panelRewardedX2 = &offer;
  // Between the card and the controls bar.
  GameObject& carousel = buildCarouselPanel(scene, panel, {0.5f, 0.5f}, {0, -490});
  generator.panelCompleted = &panel;
  panel.setActive(false);

  PathCompletionCardFit& fit = generator.gameObject().add<PathCompletionCardFit>();
  fit.generator = &generator;
  fit.card = &card;
  fit.offer = &offer;
  fit.carousel = &carousel;
  fit.pointsLine = &pointsText;
}

// Keeps the positions, size and colour as they were built, before the first apply() changes them.
// Every later fit is measured from these, so repeated closing and opening never adds up to a
// drift.
void PathCompletionCardFit::onFirstFrame() {
  if (GameObject* c = card.get()) {
    const RectTransform* rt = c->get<RectTransform>();
    cardPosition_ = rt->anchoredPosition;
    cardSize_ = rt->sizeDelta;
  }
  if (GameObject* c = carousel.get()) carouselPosition_ = c->get<RectTransform>()->anchoredPosition;
  if (GameObject* p = pointsLine.get())
    if (const Label* l = p->get<Label>()) earnedColour_ = l->color();
  apply();
}

void PathCompletionCardFit::apply() {
  const GameObject* o = offer.get();
  const mapGenerator* m = generator.get();
  // Reads the offer's own switch, not the hierarchy's: a hidden panel alone does not count as a
  // closed offer.
  const bool closed = o && !o->activeSelf();
  const bool skipped = m && m->levelSkipped();
  // Packs both conditions into one number from 0 to 3, so a change in either redoes the fit: a
  // closed offer on a skipped level gives 1 + 2 = 3.
  const int state = (closed ? 1 : 0) + (skipped ? 2 : 0);
  if (state == state_) return;
  state_ = state;
  const float band = closed ? offerBand : 0;
  if (GameObject* c = card.get()) {
    RectTransform* rt = c->get<RectTransform>();
    // Moving the centre up by half of what the height loses keeps the top edge still. With a band
    // of 200, the height goes from 980 to 780 and the centre from 170 to 270, so the top stays at
    // 660.
    rt->anchoredPosition = {cardPosition_.x, cardPosition_.y + band / 2};
    rt->sizeDelta = {cardSize_.x, cardSize_.y - band};
    rt->changed();
  }
  if (GameObject* c = carousel.get()) {
    RectTransform* rt = c->get<RectTransform>();
    // The card's bottom edge rises by the whole band, so the carousel does too and the gap between
    // them stays the same.
    rt->anchoredPosition = {carouselPosition_.x, carouselPosition_.y + band};
    rt->changed();
  }
  if (GameObject* p = pointsLine.get())
    if (Label* l = p->get<Label>()) l->setColor(skipped ? skippedColour : earnedColour_);
}

}  // namespace tg
