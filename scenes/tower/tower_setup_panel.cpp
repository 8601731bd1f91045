// The setup screen: mode, floors, players and who plays each seat, playing alone, the design
// with its lock and offer, the start, the free coins, the sound switches, the way back to the
// launcher and the promotion carousel.
#include "scenes/ui/carousel_panel.h"
#include "services/core.h"
#include "services/preference_keys.h"
#include "services/show_text_for_seconds.h"
#include "tower/interface_controller.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/tower/tower_screens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_icons.h"
#include "scenes/ui/ui_widgets.h"
#include "tower/game_config.h"

namespace tg::tower_screens {

namespace {

using Buttons = BoundButtons<interfaceController>;

// The caption's box begins at -300 - 170 = -470, which is 40 inside the left edge of the 1020 wide
// card; left alignment lines up the captions of all rows there.
GameObject& rowCaption(Scene& scene, GameObject& card, const std::string& text, float y) {
  GameObject& l = makeText(scene, card, text, {0.5f, 0.5f}, {-300, y}, {340, 100}, 54, Style::text, true);
  l.get<Label>()->setAlignment(TextAlign::Left);
  return l;
}

// "-  value  +" at the row's height; returns the value label.
Label& stepper(const Buttons& button, GameObject& card, const std::string& name, float y,
               void (interfaceController::*op)(int32_t)) {
  // Both buttons call the same operation, with -1 here and 1 for the plus, so the limits of the
  // value are left to `op`. The pieces span -25 to 105, 115 to 275 and 285 to 415, with gaps of
  // 10.
  button(card, "-", {0.5f, 0.5f}, {40, y}, {130, 110}, Style::action, [op](interfaceController& c) { (c.*op)(-1); }, 70)
      .setName(name + " minus");
  GameObject& value = makeText(button.scene, card, "", {0.5f, 0.5f}, {195, y}, {160, 110}, 66, Style::text, true);
  // The rows share the captions "-" and "+", so the row's name is put in front to tell their parts
  // apart.
  value.setName(name + " value");
  button(card, "+", {0.5f, 0.5f}, {350, y}, {130, 110}, Style::action, [op](interfaceController& c) { (c.*op)(1); }, 70)
      .setName(name + " plus");
  return *value.get<Label>();
}

}  // namespace

// Works from the top of the screen down to the card and then down the card's rows, whose y values
// count from the card's centre. Widgets the controller has to reach later are stored in `ui` as
// they are made, while clicks reach the controller through `root`, which carries it.
void buildSetupPanel(Scene& scene, GameObject& root, interfaceController& ui, const TowerScreensSettings&) {
  const Buttons button{scene, root};
  // Fully transparent, so the tower stays visible behind the setup.
  GameObject& panel = makePanel(scene, &root, "panelConfig", Color{0, 0, 0, 0});
  ui.panelConfig = ObjectRef(&panel);

  button(panel, "Back", {0, 1}, {120, -85}, {200, 120}, Style::quiet,
         [](interfaceController& c) { c.LeaveToLauncher(); }, 50);
  GameObject& reward = button(panel, "+75", {0, 1}, {140, -230}, {240, 110}, Style::video,
                              [](interfaceController& c) { c.RequestRewarded(1); }, 50);
  // The button was made with its caption as its name; the wide arrangement looks for "Free coins".
  reward.setName("Free coins");
  makeBox(scene, reward, "Film", {0, 0.5f}, {45, 0}, {60, 60}, Color{1, 1, 1, 1}, filmIcon());
  // The label's name comes from the caption given above, not from the new name, so a changed
  // caption needs the same change here. The text moves right to make room for the film icon.
  reward.findChild("+75 text")->get<RectTransform>()->anchoredPosition = {35, 0};
  ui.panelRewardCoins = reward.get<Button>();

  // The sound switches of the options screen, here too: a first start is silent.
  GameObject& sound = scene.create("Setup sound", &panel);
  // One holder for both switches, so the wide arrangement can move and enlarge them as a pair.
  // Each is 112 wide, centred 62 from the middle, which leaves 12 between them and 2 at either
  // side of the 240.
  sound.add<RectTransform>().at({0, 1}, {140, -375}, {240, 110});
  // Both switches call `VolumeControl`; the key passed tells it which sound is meant.
  GameObject& sfx = button(sound, "", {0.5f, 0.5f}, {-62, 0}, {112, 110}, Style::quiet,
                           [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundEffects)); }, 40,
                           speakerIcon());
  sfx.setName("Setup sound effects");
  // The controller gets the icon's image, not the button.
  ui.SFXImage2 = sfx.findChild("Icon")->get<Image>();
  GameObject& music = button(sound, "", {0.5f, 0.5f}, {62, 0}, {112, 110}, Style::quiet,
                             [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundMusic)); }, 40,
                             musicIcon());
  music.setName("Setup music");
  ui.MusicImage2 = music.findChild("Icon")->get<Image>();

  // Anchored to the bottom edge: 1190 high around 625, the card reaches from 30 to 1220 of the
  // canvas's 1920.
  GameObject& card = makeCard(scene, &panel, "Setup card", {0.5f, 0}, {0, 625}, {1020, 1190}, Style::card);

  // Mode.
  rowCaption(scene, card, "Mode", 505);
  // The colours given to the two mode buttons are only their first ones; the highlight below holds
  // the pair it chooses from.
  GameObject& boom = button(card, "Boom", {0.5f, 0.5f}, {80, 505}, {250, 110}, Style::chosen,
                            [](interfaceController& c) { c.setMode(int32_t(gameMode::Boom)); });
  GameObject& classic = button(card, "Classic", {0.5f, 0.5f}, {345, 505}, {250, 110}, Style::unchosen,
                               [](interfaceController& c) { c.setMode(int32_t(gameMode::Classic)); });
  // Each option pairs a button with the number of its mode, and `current` reads the mode from the
  // match setup itself. The buttons therefore never mark themselves: they only call `setMode`. A
  // further mode needs its button and its number in this list.
  ChoiceHighlight& modes = card.add<ChoiceHighlight>();
  modes.options = {{ObjectRef(&boom), int(gameMode::Boom)}, {ObjectRef(&classic), int(gameMode::Classic)}};
  modes.current = [] { return int(MatchSetup::Config.mode); };
  modes.chosen = Style::chosen;
  modes.other = Style::unchosen;

  rowCaption(scene, card, "Floors", 380);
  // The label is kept by pointer, and `setFloors` receives the step, not the new number of floors.
  ui.floorsLbl = &stepper(button, card, "Floors", 380, &interfaceController::setFloors);
  rowCaption(scene, card, "Players", 255);
  ui.configPlayers = &stepper(button, card, "Players", 255, &interfaceController::setPlayer);
  // Who plays each seat, in turn order: the computer's seat is always the second.
  GameObject& seats = makeText(scene, card, "You \u00b7 Computer", {0.5f, 0.5f}, {0, 165}, {960, 64}, 44, Style::gold, true);
  seats.setName("Seats");
  ui.seatsLbl = seats.get<Label>();

  // The row has its own object, so `ui` holds the whole row and the switch inside it separately.
  GameObject& alone = scene.create("playAlonePanel", &card);
  alone.add<RectTransform>().at({0.5f, 0.5f}, {0, 80}, {900, 100});
  GameObject& toggle = makeToggle(scene, alone, "Play alone (no computer)", {0.5f, 0.5f}, {0, 0}, {900, 96},
                                  Style::action, 48);
  toggle.setName("Play alone");
  // `makeToggle` is given no operation, so the click is bound here. `ChangePlayAlone` is not told
  // the switch's state.
  bindClick<interfaceController>(toggle, root, [](interfaceController& c) { c.ChangePlayAlone(); });
  ui.playAlonePanel = ObjectRef(&alone);
  ui.playAlone = toggle.get<Toggle>();

  // Design: arrows either side of the preview, its number above, lock and offer below.
  GameObject& caption = makeText(scene, card, "Design", {0.5f, 0.5f}, {-70, -20}, {260, 76}, 50, Style::soft, true);
  // Right-aligned, the caption ends at -70 + 130 = 60, and the left-aligned number starts at 140 -
  // 60 = 80, so the two read as one phrase, "Design 1", however many digits follow.
  caption.get<Label>()->setAlignment(TextAlign::Right);
  GameObject& number = makeText(scene, card, "1", {0.5f, 0.5f}, {140, -20}, {120, 76}, 54, Style::text, true);
  number.setName("Design number");
  number.get<Label>()->setAlignment(TextAlign::Left);
  ui.designIndexLbl = number.get<Label>();
  // As with the steppers, the arrows pass a step of -1 or 1, not the index of a design.
  button(card, "<", {0.5f, 0.5f}, {-290, -160}, {140, 180}, Style::action,
         [](interfaceController& c) { c.setDesign(-1); }, 80)
      .setName("Design previous");
  button(card, ">", {0.5f, 0.5f}, {290, -160}, {140, 180}, Style::action,
         [](interfaceController& c) { c.setDesign(1); }, 80)
      .setName("Design next");
  GameObject& preview = makeBox(scene, card, "Design preview", {0.5f, 0.5f}, {0, -160}, {210, 210}, Color{1, 1, 1, 1});
  ui.currentDesign = preview.get<Image>();
  // The shade is a child of the preview and the padlock a child of the shade, so the single
  // reference in `ui.locked` covers both. At 190 in 210 the shade leaves a rim of 10 of the design
  // uncovered.
  GameObject& lock = makeBox(scene, preview, "Locked", {0.5f, 0.5f}, {0, 0}, {190, 190}, Color{0, 0, 0, 0.55f});
  lock.get<Image>()->setCornerRadius(kButtonCornerRadius);
  makeBox(scene, lock, "Lock", {0.5f, 0.5f}, {0, 0}, {120, 120}, Color{1, 1, 1, 0.95f}, lockIcon());
  ui.locked = ObjectRef(&lock);

  // The card's message line: a reward that brought nothing, coins missing, a purchase.
  GameObject& message = makeText(scene, card, "", {0.5f, 0.5f}, {0, -303}, {960, 64}, 42, Style::gold, true);
  // The line is 64 high around -303, from -271 to -335: it fits between the preview, which ends at
  // -265, and the offer, which begins at -340.
  message.setName("Setup message");
  // Empty and transparent at first; the row keeps its place in the card, so nothing shifts when a
  // message appears.
  message.get<Label>()->setAlpha(0);
  ui.setupMessage = &message.add<showTextForSeconds>();

  // The start spans -445 to -575 and the offer above it -340 to -440, so they stay 5 apart and
  // neither takes the other's presses.
  GameObject& start = button(card, "START", {0.5f, 0.5f}, {0, -510}, {620, 130}, Style::go,
                             [](interfaceController& c) { c.StartGame(false); }, 66);
  start.setName("Start");
  ui.startGameButton = start.get<Button>();
  // The offer sits over the start button: a design not owned cannot be started anyway.
  GameObject& buy = button(card, "Buy for 500", {0.5f, 0.5f}, {0, -390}, {560, 100}, Style::video,
                           [](interfaceController& c) { c.BuyDesign(); }, 48);
  // The name replaces the caption, which holds the price.
  buy.setName("panelBuyDesign");
  makeBox(scene, buy, "Coin", {0, 0.5f}, {55, 0}, {66, 66}, Color{1, 1, 1, 1}, coinIcon());
  ui.panelBuyDesign = ObjectRef(&buy);

  // Top right, under the coin count and clear of the tower.
  buildCarouselPanel(scene, panel, {1, 1}, {-200, -330}, {340, 300});
}

}  // namespace tg::tower_screens
