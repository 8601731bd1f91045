// The shared panels as the games place them: the rating panel over each game's scene, shown
// only when it is due, and the promotion carousel on the game's setup screen, cycling while
// that screen is up and opening the store page of the entry shown.
#include <gtest/gtest.h>

#include <chrono>

#include "services/preference_keys.h"
#include "tests/scenes/shipped_scene.h"
#include "platform/sys/date_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

struct GameRun : ShippedScene {
  explicit GameRun(const std::string& game, bool ratingDue) {
    if (ratingDue)
      platform.store().setString(keys::kInstallDate, formatDateText(platform.clock().now() - std::chrono::hours(30)));
    load(game);
    loop->runFrames(2);
  }
};

struct Placement {
  const char* game;
  const char* setupScreen;  // the object whose activation shows the carousel
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.game; }

class GamePanels : public ::testing::TestWithParam<Placement> {};

TEST_P(GamePanels, TheRatingPanelShowsOnlyWhenDue) {
  for (bool due : {false, true}) {
    GameRun run(GetParam().game, due);
    GameObject* panel = run.find("RatingPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->activeInHierarchy(), due) << (due ? "30 hours after the first start" : "at the first start");
  }
}

TEST_P(GamePanels, TheCarouselCyclesOnTheSetupScreenAndOpensTheEntryShown) {
  GameRun run(GetParam().game, false);
  GameObject* screen = run.find(GetParam().setupScreen);
  GameObject* carousel = run.find("Carousel");
  ASSERT_TRUE(screen && carousel);
  screen->setActive(true);
  ASSERT_TRUE(carousel->activeInHierarchy());
  run.loop->runFrames(60);
  Label* name = carousel->findChild("Name")->get<Label>();
  EXPECT_EQ(name->text(), "Stack Sprint");
  EXPECT_EQ(name->color().a, 1.0f) << "faded in";
  const ScreenRect r = carousel->get<RectTransform>()->screenRect(run.scene->screenSize());
  run.script.tap(run.scene->time().realSeconds + 0.05, (r.min + r.max) * 0.5f);
  run.loop->runFrames(10);
  EXPECT_EQ(run.platform.links().openedLinks(),
            std::vector<std::string>{"https://store.example/apps/details?id=org.teeterglide.stacksprint"});
}

INSTANTIATE_TEST_SUITE_P(Games, GamePanels, ::testing::Values(Placement{"path", "Completion panel"}, Placement{"tower", "panelConfig"}),
                         [](const ::testing::TestParamInfo<Placement>& p) { return std::string(p.param.game); });

}  // namespace
}  // namespace tg
