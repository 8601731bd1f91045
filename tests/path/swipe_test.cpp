// Swipes and keys in the real scene: the threshold, the diagonal, the mapping to grid
// directions, the one followed touch, touches that begin on the interface, and the keys.
#include "tests/path/path_scene_fixture.h"

namespace tg::testing {
namespace {

// A cross around (3, 3): one slide in each direction ends two cells away.
const std::vector<std::string> kCross = {
    "#######", "#S#.###", "###.###", "#.....#", "###.###", "###.###", "#######",
};

struct SwipeCase {
  const char* name;
  Vec2 by;     // finger travel in screen pixels (y up)
  Vec3 ends;   // where the ball comes to rest from (3, 3)
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class PathSwipe : public PathScene, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PathSwipe, MovesTheBallTheWayTheFingerWent) {
  start();
  play(kCross);
  putBall(3, 3);
  frames(1);
  // One straight stroke, judged once at lift-off, so the threshold is exact.
  ctl->detectSwipeOnlyAfterRelease = true;
  drag({540, 960}, GetParam().by);
  EXPECT_EQ(ball(), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, PathSwipe,
    ::testing::Values(SwipeCase{"Up13PixelsGoesLeft", {0, 13}, {1, 0, 3}},
                      SwipeCase{"Up12PixelsIsNothing", {0, 12}, {3, 0, 3}},
                      SwipeCase{"DownGoesRight", {0, -40}, {5, 0, 3}},
                      SwipeCase{"RightGoesDown", {40, 0}, {3, 0, 5}},
                      SwipeCase{"LeftGoesUp", {-40, 0}, {3, 0, 1}},
                      SwipeCase{"ExactDiagonalIsNothing", {30, 30}, {3, 0, 3}},
                      SwipeCase{"MostlyUpGoesLeft", {10, 30}, {1, 0, 3}}),
    [](const auto& c) { return std::string(c.param.name); });

using PathTouches = PathScene;

TEST_F(PathTouches, ALongDragSwipesAgainAfterEachThresholdFromTheLastSwipe) {
  start();
  play(kCross);
  putBall(3, 3);
  frames(1);
  // Up 13 pixels: a swipe at once (Left); then 12 more: none yet; the ball slides meanwhile.
  input.at(now() + 0.01, {InputEvent::Kind::FingerDown, 1, {540, 900}});
  input.at(now() + 0.03, {InputEvent::Kind::FingerMove, 1, {540, 913}});
  frames(4);
  EXPECT_FALSE(ctl->canMove) << "sliding Left";
  settle();
  EXPECT_EQ(ball(), (Vec3{1, 0, 3}));
  input.at(now() + 0.01, {InputEvent::Kind::FingerMove, 1, {540, 925}});
  frames(3);
  EXPECT_TRUE(ctl->canMove) << "12 pixels past the last swipe: nothing";
  input.at(now() + 0.01, {InputEvent::Kind::FingerMove, 1, {580, 925}});
  input.at(now() + 0.02, {InputEvent::Kind::FingerUp, 1, {580, 925}});
  frames(3);
  settle();
  EXPECT_EQ(ball(), (Vec3{1, 0, 3})) << "(1, 4) is a wall: Down moves nothing from (1, 3)";
}

TEST_F(PathTouches, OnlyTheFirstTouchIsFollowed) {
  start();
  play(kCross);
  putBall(3, 3);
  frames(1);
  // A thumb rests; a second finger swipes right, then lifts; the thumb then slides up.
  input.at(now() + 0.01, {InputEvent::Kind::FingerDown, 1, {300, 700}});
  drag({700, 1000}, {80, 0}, 2);
  EXPECT_EQ(ball(), (Vec3{3, 0, 3})) << "the second finger is not followed";
  input.at(now() + 0.01, {InputEvent::Kind::FingerMove, 1, {300, 760}});
  input.at(now() + 0.02, {InputEvent::Kind::FingerUp, 1, {300, 760}});
  frames(4);
  settle();
  EXPECT_EQ(ball(), (Vec3{1, 0, 3})) << "the thumb's own swipe counts, measured from where it began";
}

TEST_F(PathTouches, ADragOnTheSkinsPanelLeavesTheBallAlone) {
  start();
  play(kCross);
  putBall(3, 3);
  frames(1);
  inFrame([this] { gen->ShowOrHidePanelSkins(); });
  ASSERT_TRUE(shown(gen->panelSkins));
  drag({540, 960}, {0, 200});
  key(Key::Up);
  EXPECT_EQ(ball(), (Vec3{3, 0, 3}));
  inFrame([this] { gen->ShowOrHidePanelSkins(); });
  key(Key::Up);
  EXPECT_EQ(ball(), (Vec3{1, 0, 3})) << "the up arrow slides Left once the panel is closed";
}

TEST_F(PathTouches, KeysSlideTheBallButNotWhileAFingerIsDown) {
  start();
  play(kCross);
  putBall(3, 3);
  frames(1);
  key(Key::D);
  EXPECT_EQ(ball(), (Vec3{3, 0, 5})) << "right (D) slides Down";
  input.at(now() + 0.01, {InputEvent::Kind::FingerDown, 1, {300, 700}});
  frames(2);
  key(Key::W);
  EXPECT_EQ(ball(), (Vec3{3, 0, 5})) << "a finger on the screen: keys ignored";
  input.at(now() + 0.01, {InputEvent::Kind::FingerUp, 1, {300, 700}});
  frames(2);
  key(Key::Left);
  EXPECT_EQ(ball(), (Vec3{3, 0, 1})) << "left slides Up";
}

TEST_F(PathTouches, EscapeGoesBackToTheLauncher) {
  start();
  key(Key::Escape);
  EXPECT_EQ(scene->requestedLoad(), "launcher");
}

}  // namespace
}  // namespace tg::testing
