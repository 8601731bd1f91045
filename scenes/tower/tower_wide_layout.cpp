// Where the tower screens go in a window wider than tall (scenes/ui/screen_layout.h): the cards
// to the right of the tower, the way back, the free coins, the sound switches, the coins and
// the carousel in a column on the left, and on the game screen the counts beside the pause
// control, the slider on the right edge and the zoom at the bottom left. Everything grows by
// kWide, so that the smallest texts still read at half their reference size or more.
#include "platform/core/game_object.h"
#include "scenes/tower/tower_screens.h"
#include "scenes/ui/screen_layout.h"

namespace tg::tower_screens {

namespace {

constexpr float kWide = 1.4f;
constexpr float kMargin = 40;  // reference pixels from the screen's edges

}  // namespace

void layOutForWideWindows(Scene& scene, GameObject& root) {
  ScreenLayout& layout = root.add<ScreenLayout>();
  auto place = [&](const char* name, Vec2 anchor, Vec2 position, float scale = kWide) {
    if (GameObject* o = scene.findByName(name)) layout.add(*o, ScreenPlacement::scaled(anchor, position, scale));
  };
  // The left column, top down: (width, height) as built, times kWide.
  float top = 30;
  auto column = [&](const char* name, Vec2 size) {
    const Vec2 s = size * kWide;
    place(name, {0, 1}, {kMargin + s.x / 2, -(top + s.y / 2)});
    top += s.y + 24;
  };
  column("Back", {200, 120});
  column("Free coins", {240, 110});
  column("Setup sound", {240, 110});
  const float coinsTop = top;
  column("Coin balance", {340, 120});
  column("Carousel", {340, 300});
  place("Coin flash", {0, 1}, {kMargin + 340 * kWide + 30 + 150 * kWide, -(coinsTop + 60 * kWide)});

  // The cards, right of the tower.
  auto card = [&](const char* name, float width) { place(name, {1, 0.5f}, {-(60 + width * kWide / 2), 0}); };
  card("Setup card", 1020);
  card("panelOptions card", 860);
  card("panelFinish card", 940);
  card("panelTutorial card", 960);

  // The game screen.
  place("Options", {0, 1}, {kMargin + 75 * kWide, -(30 + 65 * kWide)});
  const float countsX = kMargin + 150 * kWide + 40 + 280 * kWide;
  place("Floors reached", {0, 1}, {countsX, -(30 + 45 * kWide)});
  place("Player", {0, 1}, {countsX, -(30 + 100 * kWide)});
  place("Computer turn", {0, 1}, {countsX, -(30 + 160 * kWide)});
  place("Unstable advice", {0, 1}, {countsX, -(30 + 240 * kWide)});
  place("Height slider", {1, 0.5f}, {-(60 + 65 * kWide), 0});
  place("Top label", {1, 0.5f}, {-(60 + 65 * kWide), 500 * kWide + 30 * kWide + 20});
  place("Base label", {1, 0.5f}, {-(60 + 65 * kWide), -(500 * kWide + 30 * kWide + 20)});
  place("Zoom controls", {0, 0}, {kMargin + 75 * kWide, 60 + 145 * kWide});
  place("Stability", {0.5f, 0}, {0, 30 + 30 * kWide});
  place("Press hint", {0.5f, 0}, {0, 130 + 35 * kWide});
  place("Held mark", {0, 0}, {0, 0});
}

}  // namespace tg::tower_screens
