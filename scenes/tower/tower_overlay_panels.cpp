// The screens over the game: options (play paused), the one-time tutorial and the finish
// screen with its result lines, the coin count and the offer to double the coins.
#include "platform/core/game_object.h"
#include "tower/interface_controller.h"
#include "services/preference_keys.h"
#include "scenes/tower/tower_card_rows.h"
#include "scenes/tower/tower_screens.h"
#include "services/show_text_for_seconds.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_icons.h"
#include "scenes/ui/ui_widgets.h"

namespace tg::tower_screens {

namespace {

const Vec2 kCentre{0.5f, 0.5f};
constexpr float kCaptionSize = 56;  // the cards' buttons read a little larger than the setup's

// The references name objects in the scene, so the builders can unpack this struct into panel,
// card and button and go on using them after it is gone.
struct CardScreen {
  GameObject& panel;
  GameObject& card;
  BoundButtons<interfaceController> button;
};

// One of these screens, kept in `handle`: a card over the game, which takes no touches while
// it is up, and the buttons on it, bound to the screens' controller.
CardScreen cardScreen(Scene& scene, GameObject& root, const std::string& name, Vec2 size, ObjectRef& handle) {
  const DimmedCard made = makeDimmedCard(scene, &root, name, Style::dim, name + " card", {0, 0}, size, Style::card);
  // The handle and panel both mean the shade, not the card: that is the object the builders switch
  // off at their end.
  handle = ObjectRef(made.shade);
  return {*made.shade, *made.card, {scene, root, kCaptionSize}};
}

}  // namespace

// Builds the pause card and hands the controller the parts it updates later: the coin label and
// the two sound icons. Positions are fixed by hand from the card's centre, since no row here comes
// or goes.
void buildOptionsPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  auto [panel, card, button] = cardScreen(scene, root, "panelOptions", {860, 1080}, ui.panelOptions);
  makeText(scene, card, "Paused", {0.5f, 0.5f}, {0, 440}, {700, 120}, 84, Style::text, true);
  makeBox(scene, card, "Coin", {0.5f, 0.5f}, {-70, 340}, {76, 76}, Color{1, 1, 1, 1}, coinIcon());
  GameObject& coins = makeText(scene, card, "0", {0.5f, 0.5f}, {70, 340}, {200, 90}, 58, Style::gold, true);
  coins.setName("Options coins");
  // The label is 200 wide around x 70, so it begins at -30, just right of the coin's edge at -32.
  // Left alignment keeps the number beside the coin whatever its length, and a long one shrinks to
  // fit the box.
  coins.get<Label>()->setAlignment(TextAlign::Left);
  coins.get<Label>()->setShrinkToFit(true);
  ui.coinsLbl = coins.get<Label>();

  GameObject& sfx = button(card, "", kCentre, {-190, 190}, {230, 230}, Style::quiet,
                           [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundEffects)); }, 40,
                           speakerIcon());
  sfx.setName("Sound effects");
  // The controller gets the icon's image, not the button. The child is looked up by name, so the
  // button must be made with an icon.
  ui.SFXImage = sfx.findChild("Icon")->get<Image>();
  makeText(scene, card, "Sounds", {0.5f, 0.5f}, {-190, 35}, {300, 70}, 46, Style::soft, true);
  GameObject& music = button(card, "", kCentre, {190, 190}, {230, 230}, Style::quiet,
                             [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundMusic)); }, 40,
                             musicIcon());
  music.setName("Music");
  ui.MusicImage = music.findChild("Icon")->get<Image>();
  makeText(scene, card, "Music", {0.5f, 0.5f}, {190, 35}, {300, 70}, 46, Style::soft, true);

  button(card, "Resume", kCentre, {0, -150}, {620, 140}, Style::go, [](interfaceController& c) { c.ShowGamePanel(); })
      .setName("Resume");
  button(card, "Quit to setup", kCentre, {0, -330}, {620, 130}, Style::quiet,
         [](interfaceController& c) { c.LeaveMatch(); })
      .setName("Quit to setup");
  panel.setActive(false);
}

void buildTutorialPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  auto [panel, card, button] = cardScreen(scene, root, "panelTutorial", {960, 1240}, ui.panelTutorial);
  makeText(scene, card, "How to play", {0.5f, 0.5f}, {0, 520}, {860, 120}, 80, Style::text, true);
  const char* lines[] = {
      "Press and hold a low block",
      "until it turns red: it is yours.",
      "Slide it out of the tower.",
      "Green means free: let go",
      "to end your turn (+2 coins).",
      "The tower must not fall!",
      "Slide on the sky to turn around,",
      "use the slider to look up and down.",
      "No mouse? Arrows, Space, A D W S.",
  };
  // Nine lines, 88 apart, run from 400 down to -304, and the last one's box ends at -344. The
  // button's top edge is at -410, so a tenth line, at -392, would run into it.
  float y = 400;
  for (const char* line : lines) {
    makeText(scene, card, line, {0.5f, 0.5f}, {0, y}, {900, 80}, 48, Style::soft);
    y -= 88;
  }
  button(card, "Got it", kCentre, {0, -480}, {560, 140}, Style::go, [](interfaceController& c) { c.ShowPanelTutorial(); })
      .setName("Got it");
  panel.setActive(false);
}

// Everything on this card is made at y 0, because the CardRows added at the end sets each y every
// frame; only the x given here lasts. The card's height of 1200 is replaced in the same way. A new
// object needs a place in a row, or it stays in the middle of the card.
void buildFinishPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  auto [panel, card, button] = cardScreen(scene, root, "panelFinish", {940, 1200}, ui.panelFinish);
  GameObject& title = makeText(scene, card, "The tower fell!", kCentre, {0, 0}, {880, 120}, 80, Style::text, true);
  GameObject& culprit = makeText(scene, card, "", kCentre, {0, 0}, {880, 70}, 46, Style::gold, true);
  culprit.setName("Finish knocked over");
  // While this is inactive its row takes no height, so the lines below move up instead of leaving
  // a blank.
  culprit.setActive(false);
  ui.finishKnockedOver = culprit.get<Label>();
  GameObject& blocks = makeText(scene, card, "", kCentre, {0, 0}, {880, 90}, 54, Style::text);
  blocks.setName("Finish blocks");
  ui.finishBlocks = blocks.get<Label>();
  GameObject& floors = makeText(scene, card, "", kCentre, {0, 0}, {880, 90}, 54, Style::text);
  floors.setName("Finish floors");
  ui.finishFloors = floors.get<Label>();

  GameObject& coin = makeBox(scene, card, "Coin", kCentre, {-100, 0}, {90, 90}, Color{1, 1, 1, 1}, coinIcon());
  GameObject& coins = makeText(scene, card, "0", kCentre, {60, 0}, {220, 100}, 66, Style::gold, true);
  coins.get<Label>()->setAlignment(TextAlign::Left);
  coins.get<Label>()->setShrinkToFit(true);
  coins.setName("Finish coins");
  ui.userCoins2 = coins.get<Label>();

  // The film button and the caption button beside it make the same request, so a press on either
  // counts. They span -400 to -260 and -220 to 380, which leaves a gap of 40.
  GameObject& doubleImg = button(card, "", kCentre, {-330, 0}, {140, 140}, Style::video,
                                 [](interfaceController& c) { c.RequestRewarded(0); }, 40, filmIcon());
  doubleImg.setName("Double video");
  ui.doubleImg = doubleImg.get<Button>();
  GameObject& doubleText = button(card, "Double the coins", kCentre, {80, 0}, {600, 140}, Style::video,
                                  [](interfaceController& c) { c.RequestRewarded(0); }, 52);
  doubleText.setName("Double coins");
  ui.doubleText = doubleText.get<Button>();
  GameObject& message = makeText(scene, card, "", kCentre, {0, 0}, {880, 64}, 42, Style::gold, true);
  message.setName("Finish message");
  // Hidden by alpha while the object stays active, so its own state cannot tell CardRows whether
  // the row is wanted. That is why the row is tied to doubleText below.
  message.get<Label>()->setAlpha(0);
  ui.finishMessage = &message.add<showTextForSeconds>();

  GameObject& again = button(card, "Play again", kCentre, {0, 0}, {620, 140}, Style::go,
                             [](interfaceController& c) { c.StartGame(true); });
  again.setName("Play again");
  GameObject& setup = button(card, "Setup", kCentre, {0, 0}, {620, 130}, Style::quiet,
                             [](interfaceController& c) { c.ShowConfigPanel(); });
  setup.setName("Setup");

  // Top to bottom; the name of who knocked it over, the offer to double and its message come
  // and go, and the card closes up around them.
  CardRows& rows = card.add<CardRows>();
  // Without shownWith the first object listed decides whether the row is shown, so the order
  // inside the braces matters: coin decides for coins, and doubleText for doubleImg.
  auto row = [](std::initializer_list<GameObject*> objects, float height, GameObject* shownWith = nullptr) {
    CardRows::Row r;
    for (GameObject* o : objects) r.objects.emplace_back(o);
    r.height = height;
    if (shownWith) r.shownWith = ObjectRef(shownWith);
    return r;
  };
  // With all nine rows shown the heights add up to 1105, and the padding makes the card 1215 high.
  // Without the name (80), the offer (170) and its message (70) it is 895. The message row follows
  // doubleText, so hiding that one button closes both rows, but doubleImg has to be hidden
  // separately.
  rows.rows = {row({&title}, 150),         row({&culprit}, 80),  row({&blocks}, 90),
               row({&floors}, 90),         row({&coin, &coins}, 130), row({&doubleText, &doubleImg}, 170),
               row({&message}, 70, &doubleText), row({&again}, 175), row({&setup}, 150)};
  rows.padding = 55;
  // Rows are judged by each object's own active flag, so hiding the whole panel does not make them
  // count as hidden.
  panel.setActive(false);
}

}  // namespace tg::tower_screens
