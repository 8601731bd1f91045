// Every control of the path scene answers a real tap (through the interface, not a call).
#include "tests/path/path_scene_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg::testing {
namespace {

// Plays one session of the path scene by tapping its controls by name and checks what each tap
// changed. The taps form one chain: the points balance, the owned skin and the level left by one
// step are what the next step starts from, so their order matters. A tap goes in as screen input
// at the control's centre, so a panel lying over a control keeps the tap from it.
class PathButtons : public PathScene {
 protected:
  // Taps the centre of the active object called `name`; false when there is none on screen.
  bool tap(const std::string& name) {
    for (GameObject* o : scene->objects()) {
      if (o->name() != name || !o->activeInHierarchy()) continue;
      const ScreenRect r = o->get<RectTransform>()->screenRect(scene->screenSize());
      input.tap(now() + 0.01, (r.min + r.max) * 0.5f);
      // The tap is queued a little ahead of the clock, so frames must run before it is handled.
      // True then means only that an active object was found, not that it reacted.
      frames(8);
      return true;
    }
    return false;
  }
};

TEST_F(PathButtons, EveryControlAnswersATap) {
  start();
  play({"######", "#S..##", "######"});  // two tiles, 31 points
  store(keys::kPoints, 0);

  ASSERT_TRUE(tap("Sound"));
  EXPECT_EQ(stored(keys::kSoundOn), 0);
  ASSERT_TRUE(tap("Sound"));
  EXPECT_EQ(stored(keys::kSoundOn), 1);

  ASSERT_TRUE(tap("Skins"));
  EXPECT_TRUE(shown(gen->panelSkins));
  ASSERT_TRUE(tap("Bonus points"));
  EXPECT_EQ(stored(keys::kPoints), 250);
  ASSERT_TRUE(tap("Skin 2"));
  EXPECT_EQ(stored(keys::kPoints), 250) << "not enough for 300";
  EXPECT_NE(stored(keys::ownedSkin(2)), 1);
  // The balance is raised from 250 to exactly the price, so the purchase leaves 0 and the level's
  // 31 points stand alone further down.
  store(keys::kPoints, 300);
  ASSERT_TRUE(tap("Skin 2"));
  EXPECT_EQ(stored(keys::ownedSkin(2)), 1);
  EXPECT_EQ(stored(keys::kPoints), 0);
  ASSERT_TRUE(tap("Skin 2"));
  EXPECT_EQ(stored(keys::kSelectedSkin), 2);
  ASSERT_TRUE(tap("Close"));
  EXPECT_FALSE(shown(gen->panelSkins));

  swipe(swipeFor(Direction::Right));
  ASSERT_TRUE(gen->levelCompleted());
  EXPECT_EQ(stored(keys::kPoints), 31);
  ASSERT_TRUE(tap("Retry"));
  EXPECT_TRUE(gen->levelCompleted()) << "the panel's shade covers the play screen's controls";
  ASSERT_TRUE(tap("Double points"));
  EXPECT_EQ(stored(keys::kPoints), 62);
  ASSERT_TRUE(tap("Play again"));
  EXPECT_FALSE(gen->levelCompleted());
  EXPECT_EQ(tiles(), 2);
  ASSERT_TRUE(tap("Retry"));
  EXPECT_EQ(tiles(), 2);
  ASSERT_TRUE(tap("Skip level"));
  EXPECT_TRUE(gen->levelCompleted());
  EXPECT_EQ(stored(keys::kPoints), 62) << "a skip pays nothing";
  ASSERT_TRUE(tap("Next level"));
  EXPECT_EQ(stored(keys::kLevel), 2);
  EXPECT_FALSE(shown(gen->panelCompleted));
  ASSERT_TRUE(tap("Back"));
  EXPECT_EQ(scene->requestedLoad(), "launcher");
}

}  // namespace
}  // namespace tg::testing
