// Presses and slides anywhere, in any order, on every screen: the game never ends up with no
// screen or two, never loses coins, and its gesture and block states stay consistent.
#include <random>
#include <set>
#include <string>

#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

using RandomPresses = TowerPlay;

TEST_F(RandomPresses, NoSequenceOfPressesBreaksTheScreens) {
  open();
  platform_.store().setInt(keys::kCoins, 1000);
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<float> x(0, 1080), y(0, 1920), hold(0.02f, 0.9f);
  int lowestCoins = coins();
  std::set<std::string> visited;
  for (int i = 0; i < 300 && scene().requestedLoad().empty(); ++i) {
    const Vec2 from{x(rng), y(rng)};
    if (rng() % 3 == 0) {
      // One draw per statement: a call's arguments are evaluated in an order each compiler
      // picks, and the sequence must be the same for all of them.
      const float held = hold(rng);
      const Vec2 to{x(rng), y(rng)};
      script_.swipe(now() + 0.01, from, to, held, 5, 1);
    } else {
      script_.tap(now() + 0.01, from, 1, hold(rng));
    }
    seconds(1.0);
    int shown = 0;
    for (const char* panel : {"panelConfig", "panelJuego", "panelFinish", "panelOptions"}) {
      const bool up = this->shown(panel);
      shown += up;
      if (up) visited.insert(panel);
    }
    ASSERT_EQ(shown, 1) << "after press " << i;
    lowestCoins = std::min(lowestCoins, coins());
    ASSERT_GE(coins(), 0);
    if (gc()->gameStatus != GameStatus::Playing) {
      for (const ObjectRef& r : gc()->allBlocks) {
        if (const GameObject* b = r.get()) {
          ASSERT_FALSE(b->get<blockController>()->heldByPlayer()) << "after press " << i;
        }
      }
    }
  }
  EXPECT_GE(lowestCoins, 0);
  EXPECT_GE(visited.size(), 3u) << "the presses reached the screens beyond setup";
}

}  // namespace
}  // namespace tg
