// The screens over the game: options (play paused), the one-time tutorial and the finish
// screen with its result lines, the coin count and the offer to double the coins.
#include "platform/core/game_object.h"
#include "tower/interface_controller.h"
#include "scenes/ui/ui_builders.h"
#include "services/preference_keys.h"
#include "scenes/tower/tower_screens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_icons.h"
#include "scenes/ui/ui_widgets.h"

namespace tg::tower_screens {

namespace {

using Op = std::function<void(interfaceController&)>;

GameObject& button(Scene& scene, GameObject& parent, GameObject& root, const std::string& caption, Vec2 at, Vec2 size,
                   Color colour, Op op, float font = 56, Picture icon = nullptr) {
  GameObject& b = makeButtonAt(scene, parent, caption, {0.5f, 0.5f}, at, size, colour, font, std::move(icon));
  bindClick<interfaceController>(b, root, std::move(op));
  return b;
}

GameObject& dimmedCard(Scene& scene, GameObject& root, const std::string& name, Vec2 size) {
  GameObject& panel = makePanel(scene, &root, name, Style::dim);
  panel.get<Image>()->setTakesHits(true);  // the game below takes no touches while it is up
  stylePanel(makeBox(scene, panel, name + " card", {0.5f, 0.5f}, {0, 0}, size, Style::card));
  return panel;
}

}  // namespace

void buildOptionsPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  GameObject& panel = dimmedCard(scene, root, "panelOptions", {860, 1080});
  GameObject& card = *panel.findChild("panelOptions card");
  ui.panelOptions = ObjectRef(&panel);
  makeText(scene, card, "Paused", {0.5f, 0.5f}, {0, 440}, {700, 120}, 84, Style::text, true);
  makeBox(scene, card, "Coin", {0.5f, 0.5f}, {-70, 340}, {76, 76}, Color{1, 1, 1, 1}, coinIcon());
  GameObject& coins = makeText(scene, card, "0", {0.5f, 0.5f}, {70, 340}, {200, 90}, 58, Style::gold, true);
  coins.setName("Options coins");
  coins.get<Label>()->setAlignment(TextAlign::Left);
  coins.get<Label>()->setShrinkToFit(true);
  ui.coinsLbl = coins.get<Label>();

  GameObject& sfx = button(scene, card, root, "", {-190, 190}, {230, 230}, Style::quiet,
                           [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundEffects)); }, 40,
                           speakerIcon());
  sfx.setName("Sound effects");
  ui.SFXImage = sfx.findChild("Icon")->get<Image>();
  makeText(scene, card, "Sounds", {0.5f, 0.5f}, {-190, 35}, {300, 70}, 46, Style::soft, true);
  GameObject& music = button(scene, card, root, "", {190, 190}, {230, 230}, Style::quiet,
                             [](interfaceController& c) { c.VolumeControl(std::string(keys::kSoundMusic)); }, 40,
                             musicIcon());
  music.setName("Music");
  ui.MusicImage = music.findChild("Icon")->get<Image>();
  makeText(scene, card, "Music", {0.5f, 0.5f}, {190, 35}, {300, 70}, 46, Style::soft, true);

  button(scene, card, root, "Resume", {0, -150}, {620, 140}, Style::go, [](interfaceController& c) { c.ShowGamePanel(); })
      .setName("Resume");
  button(scene, card, root, "Quit to setup", {0, -330}, {620, 130}, Style::quiet,
         [](interfaceController& c) { c.LeaveMatch(); })
      .setName("Quit to setup");
  panel.setActive(false);
}

void buildTutorialPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  GameObject& panel = dimmedCard(scene, root, "panelTutorial", {960, 1240});
  GameObject& card = *panel.findChild("panelTutorial card");
  ui.panelTutorial = ObjectRef(&panel);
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
  };
  float y = 380;
  for (const char* line : lines) {
    makeText(scene, card, line, {0.5f, 0.5f}, {0, y}, {900, 80}, 48, Style::soft);
    y -= 90;
  }
  button(scene, card, root, "Got it", {0, -480}, {560, 140}, Style::go, [](interfaceController& c) { c.ShowPanelTutorial(); })
      .setName("Got it");
  panel.setActive(false);
}

void buildFinishPanel(Scene& scene, GameObject& root, interfaceController& ui) {
  GameObject& panel = dimmedCard(scene, root, "panelFinish", {940, 1200});
  GameObject& card = *panel.findChild("panelFinish card");
  ui.panelFinish = ObjectRef(&panel);
  makeText(scene, card, "The tower fell!", {0.5f, 0.5f}, {0, 480}, {880, 120}, 80, Style::text, true);
  GameObject& blocks = makeText(scene, card, "", {0.5f, 0.5f}, {0, 320}, {880, 90}, 54, Style::text);
  blocks.setName("Finish blocks");
  ui.finishBlocks = blocks.get<Label>();
  GameObject& floors = makeText(scene, card, "", {0.5f, 0.5f}, {0, 220}, {880, 90}, 54, Style::text);
  floors.setName("Finish floors");
  ui.finishFloors = floors.get<Label>();

  makeBox(scene, card, "Coin", {0.5f, 0.5f}, {-90, 90}, {90, 90}, Color{1, 1, 1, 1}, coinIcon());
  GameObject& coins = makeText(scene, card, "0", {0.5f, 0.5f}, {60, 90}, {220, 100}, 66, Style::gold, true);
  coins.get<Label>()->setAlignment(TextAlign::Left);
  coins.get<Label>()->setShrinkToFit(true);
  coins.setName("Finish coins");
  ui.userCoins2 = coins.get<Label>();

  GameObject& doubleImg = button(scene, card, root, "", {-330, -80}, {140, 140}, Style::video,
                                 [](interfaceController& c) { c.RequestRewarded(0); }, 40, filmIcon());
  doubleImg.setName("Double video");
  ui.doubleImg = doubleImg.get<Button>();
  GameObject& doubleText = button(scene, card, root, "Double the coins", {80, -80}, {600, 140}, Style::video,
                                  [](interfaceController& c) { c.RequestRewarded(0); }, 52);
  doubleText.setName("Double coins");
  ui.doubleText = doubleText.get<Button>();

  button(scene, card, root, "Play again", {0, -270}, {620, 140}, Style::go, [](interfaceController& c) { c.StartGame(true); })
      .setName("Play again");
  button(scene, card, root, "Setup", {0, -440}, {620, 130}, Style::quiet, [](interfaceController& c) { c.ShowConfigPanel(); })
      .setName("Setup");
  panel.setActive(false);
}

}  // namespace tg::tower_screens
