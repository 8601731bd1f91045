/*
 * Builds a dimmed card, attaches the rating behaviour to its shade and wires six buttons to that
 * behaviour. A star press passes its number to Rate, while the dismiss button deactivates the
 * object that carries the behaviour, and the card goes with it as its child. What follows a star
 * press is decided by the behaviour, not here.
 */
#include "scenes/ui/rating_panel.h"

#include "services/rate_us.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"

namespace tg {

namespace {

constexpr Color kShade{0.02f, 0.03f, 0.06f, 0.6f};
constexpr Color kCard{0.97f, 0.95f, 0.9f, 1};
constexpr Color kInk{0.16f, 0.18f, 0.24f, 1};
constexpr Color kStar{0.95f, 0.68f, 0.16f, 1};
constexpr Color kQuiet{0.55f, 0.57f, 0.62f, 1};

}  // namespace

GameObject& buildRatingPanel(Scene& scene, GameObject* parent, const RatingPanelSettings& settings) {
  const DimmedCard screen = makeDimmedCard(scene, parent, "RatingPanel", kShade, "Card", {0, 0}, {920, 620}, kCard);
  GameObject& panel = *screen.shade;
  GameObject& card = *screen.card;
  rateUs& rating = panel.add<rateUs>();
  rating.PackageName = settings.packageName;
  rating.minValueRating = settings.minValueRating;
  rating.HoursWaitingForRate = settings.hoursWaitingForRate;
  GameObject& title = scene.create("Title", &card);
  title.add<RectTransform>().at({0.5f, 1}, {0, -90}, {860, 90});
  makeLabel(scene, title, "Enjoying the game?", 60, kInk, true);
  GameObject& line = scene.create("Line", &card);
  line.add<RectTransform>().at({0.5f, 1}, {0, -180}, {860, 70});
  makeLabel(scene, line, "Tap a star to rate it", 40, kInk);

  // The controls reach the behaviour through a handle, never a pointer that could dangle.
  const Ref<rateUs> self(&rating);
  // Centres run from -320 to 320 in steps of 160, with star 3 in the middle; at 140 wide the stars
  // leave gaps of 20.
  for (int32_t stars = 1; stars <= 5; ++stars) {
    GameObject& star = makeButton(scene, card, "Star" + std::to_string(stars), {float(stars - 3) * 160, 10},
                                  {140, 140}, kStar, [self, stars] {
                                    if (rateUs* r = self.get()) r->Rate(stars);
                                  });
    // The caption made by makeButton is the control's name; a star and its count read better.
    if (Label* caption = star.getInChildren<Label>()) {
      // Only the caption changes: the object keeps the name it was created with, "Star1" to
      // "Star5".
      caption->setText("\u2605\n" + std::to_string(stars));
      caption->setFontSize(46);
    }
  }
  GameObject& notNow = makeButton(scene, card, "NotNow", {0, -210}, {360, 110}, kQuiet, [self] {
    if (rateUs* r = self.get()) r->gameObject().setActive(false);
  });
  if (Label* caption = notNow.getInChildren<Label>()) caption->setText("Not now");
  // The shade is returned rather than the card because it holds the behaviour and is the parent of
  // everything else.
  return panel;
}

}  // namespace tg
