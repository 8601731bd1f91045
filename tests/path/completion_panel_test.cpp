// The completion panel in the real scene, tall and wide: once the double-points offer is gone
// (doubled, or a skip) the card ends below "Play again" and the carousel keeps its place under
// the card; a skip says "Level skipped" instead of a zero award, and not in the green of points.
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tests/path/path_scene_fixture.h"

namespace tg::testing {
namespace {

const std::vector<std::string> kTwoTiles = {"######", "#S..##", "######"};

struct Shape {
  const char* name;
  int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class PathCompletionCard : public PathScene, public ::testing::WithParamInterface<Shape> {
 protected:
  struct Layout {
    ScreenRect card, playAgain, carousel;
  };
  ScreenRect rectOf(const char* name) {
    return scene->findByName(name)->get<RectTransform>()->screenRect(scene->screenSize());
  }
  Layout layout() { return {rectOf("Completion card"), rectOf("Play again"), rectOf("Carousel")}; }
  // Screen y grows upwards: the space in the card below "Play again", and from the card down
  // to the carousel.
  static float roomBelowPlayAgain(const Layout& l) { return l.playAgain.min.y - l.card.min.y; }
  static float cardToCarousel(const Layout& l) { return l.card.min.y - l.carousel.max.y; }
  Label& pointsLine() { return *gen->pointsEarned.get()->get<Label>(); }
  void complete() {
    play(kTwoTiles);
    swipe(swipeFor(Direction::Right));
    ASSERT_TRUE(gen->levelCompleted());
  }
};

TEST_P(PathCompletionCard, ClosesTheOffersGapAfterADoublingOrASkip) {
  screenWidth = GetParam().width;
  screenHeight = GetParam().height;
  start();
  const float band = 200 * RectTransform::scaleFactor(scene->screenSize());  // the offer's share of the card

  complete();
  ASSERT_TRUE(shown(gen->panelRewardedX2));
  const Layout offered = layout();
  const Color earned = pointsLine().color();

  inFrame([this] { gen->RequestRewarded(2); });
  ASSERT_FALSE(shown(gen->panelRewardedX2));
  const Layout doubled = layout();
  EXPECT_FLOAT_EQ(doubled.card.max.y, offered.card.max.y) << "the card's top stays";
  EXPECT_FLOAT_EQ(doubled.playAgain.min.y, offered.playAgain.min.y) << "so do its buttons";
  EXPECT_NEAR(roomBelowPlayAgain(doubled), roomBelowPlayAgain(offered) - band, 1);
  EXPECT_NEAR(cardToCarousel(doubled), cardToCarousel(offered), 1) << "the carousel moves up with the card";

  inFrame([this] { gen->RepeatLevel(); });
  inFrame([this] { gen->RequestRewarded(1); });
  ASSERT_TRUE(gen->levelSkipped());
  EXPECT_EQ(pointsLine().text(), "Level skipped");
  EXPECT_NE(pointsLine().color(), earned);
  const Layout skipped = layout();
  EXPECT_NEAR(roomBelowPlayAgain(skipped), roomBelowPlayAgain(doubled), 1);
  EXPECT_NEAR(cardToCarousel(skipped), cardToCarousel(offered), 1);

  // The next level earns points again: the whole card, the offer and the green line.
  inFrame([this] { gen->GoToNextLevel(); });
  complete();
  ASSERT_TRUE(shown(gen->panelRewardedX2));
  EXPECT_NEAR(roomBelowPlayAgain(layout()), roomBelowPlayAgain(offered), 1);
  EXPECT_EQ(pointsLine().color(), earned);
  EXPECT_NE(pointsLine().text().find(" points earned"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Windows, PathCompletionCard,
                         ::testing::Values(Shape{"Tall", 720, 1280}, Shape{"Wide", 1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg::testing
