/*
 * Builds the root object of the tower's screens with its interfaceController, then hands that
 * controller to one builder after another, each of which creates widgets under the root and stores
 * them in the controller's fields. The designs and the sound sources go in before the panels are
 * made. The arrangement for wide windows comes last because it looks the elements up by name and
 * skips those it does not find.
 */
#include "scenes/tower/tower_screens.h"

#include "tower/interface_controller.h"
#include "services/show_text_for_seconds.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_icons.h"
#include "scenes/ui/ui_widgets.h"
#include "tower/tower_tags.h"

namespace tg {

using tower_screens::Style;

namespace {

// The coin balance, on every screen, with the "+2" flash just below it.
void buildCoinBalance(Scene& scene, GameObject& root, interfaceController& ui) {
  // The wide arrangement finds the card by this name.
  GameObject& box = makeCard(scene, &root, "Coin balance", {1, 1}, {-200, -85}, {340, 120}, Style::card);
  makeBox(scene, box, "Coin", {0, 0.5f}, {65, 0}, {90, 90}, Color{1, 1, 1, 1}, coinIcon());
  // The coin takes 20 to 110 from the card's left edge and the number 115 to 315, inside the
  // card's 340.
  GameObject& coins = makeText(scene, box, "0", {0, 0.5f}, {215, 0}, {200, 100}, 60, Style::gold, true);
  coins.get<Label>()->setAlignment(TextAlign::Left);
  coins.get<Label>()->setShrinkToFit(true);  // a ten-digit balance still fits the card
  ui.userCoins = coins.get<Label>();
  // A child of the root, not of the card, so the wide arrangement places it separately. The card
  // ends 145 below the top edge and the flash begins at 150.
  GameObject& flash = makeText(scene, root, "+2", {1, 1}, {-200, -200}, {300, 100}, 72, Style::gold, true);
  flash.setName("Coin flash");
  // Transparent from the start, so no "+2" is seen before one is earned.
  flash.get<Label>()->setAlpha(0);
  ui.addCoin = &flash.add<showTextForSeconds>();
}

}  // namespace

TowerScreens buildTowerScreens(Scene& scene, const TowerScreensSettings& settings) {
  TowerScreens out;
  GameObject& root = scene.create("Interface");
  root.setTag(tags::kInterfaceController);
  root.add<RectTransform>().stretch();
  interfaceController& ui = root.add<interfaceController>();
  // The four lists grow together: one index means the same design in each of them.
  for (const BlockDesign& d : settings.designs) {
    ui.blocksMatF1.push_back(d.faces[0]);
    ui.blocksMatF2.push_back(d.faces[1]);
    ui.blocksMatF3.push_back(d.faces[2]);
    ui.designs.push_back(d.preview);
  }
  ui.SFX_Source = settings.effectsSource;
  ui.Music_Source = settings.musicSource;

  // Later siblings draw above earlier ones: the game screen lowest, the tutorial on top.
  out.unstableAdvice = tower_screens::buildGamePanel(scene, root, ui, settings);
  tower_screens::buildSetupPanel(scene, root, ui, settings);
  tower_screens::buildFinishPanel(scene, root, ui);
  tower_screens::buildOptionsPanel(scene, root, ui);
  buildCoinBalance(scene, root, ui);
  tower_screens::buildTutorialPanel(scene, root, ui);
  tower_screens::layOutForWideWindows(scene, root);
  out.root = &root;
  out.ui = &ui;
  return out;
}

}  // namespace tg
