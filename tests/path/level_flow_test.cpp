// The level flow in the real scene: start, tiles consumed under the ball, completion with its
// points, the next level, and the retry of the same one in every phase.
#include <climits>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_log.h"
#include "path/color_floor_controller.h"
#include "platform/core/camera.h"
#include "tests/path/path_scene_fixture.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_elements.h"

namespace tg::testing {
namespace {

// 30 path cells on a level-1 grid, played by seven slides: R, D, L, D, R, D, L.
const std::vector<std::string> kSnake = {
    "##########", "#S.......#", "########.#", "#........#", "#.########", "#........#", "#####....#", "##########",
};
// Each slide runs until a wall stops it, so the order matters. From the start cell the seven
// slides eat 7, 2, 7, 2, 7, 1 and 3 tiles, which is all 29 that the grid holds.
const Direction kSnakeMoves[] = {Direction::Right, Direction::Down, Direction::Left, Direction::Down,
                                 Direction::Right, Direction::Down, Direction::Left};

// The reference must lead to a live object that carries a Label; neither step is checked here.
std::string text(const ObjectRef& label) { return label.get()->get<Label>()->text(); }

using PathLevelFlow = PathScene;

TEST_F(PathLevelFlow, FirstStartPlaysLevelOneOnTenByEight) {
  start();
  EXPECT_EQ(stored(keys::kLevel), 1);
  EXPECT_EQ(gen->sizeX, 10);
  EXPECT_EQ(gen->sizeZ, 8);
  EXPECT_EQ(tiles(), gen->allPos.pathCount() - 1) << "every path cell but the start has a tile";
  // Grid column and row become world x and z directly, so the start cell in column 1, row 1 puts
  // the ball at (1, 0, 1).
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  EXPECT_EQ(text(gen->levelLbl), "Level 1");
  EXPECT_FALSE(shown(gen->panelCompleted));
  EXPECT_EQ(stored(keys::kRewardStatus), 0);
}

TEST_F(PathLevelFlow, ForcedLevelWinsOverTheStoredOne) {
  store(keys::kLevel, 3);
  // The callback runs before the first frame, so the forced level is in place when the level is
  // chosen. It also replaces the stored 3, and the grid takes the size of level 25.
  start([](mapGenerator& g, controls&) { g.forcedLvl = 25; });
  EXPECT_EQ(stored(keys::kLevel), 25);
  EXPECT_EQ(gen->sizeX, 12);
  EXPECT_EQ(gen->sizeZ, 11);
}

TEST_F(PathLevelFlow, SlidesEatTheTilesAndTheLastOneCompletesTheLevelWithItsPoints) {
  start();
  play(kSnake);
  ASSERT_EQ(gen->allPos.pathCount(), 30);
  ASSERT_EQ(tiles(), 29);
  // A balance that is not zero shows that the award is added to what was there: 100 + 45 = 145.
  store(keys::kPoints, 100);
  swipe(swipeFor(Direction::Right));
  EXPECT_EQ(ball(), (Vec3{8, 0, 1})) << "stopped in front of the wall, exactly on the cell";
  // The first slide passes over the cells at x = 2 to 8, which takes 7 of the 29 tiles.
  EXPECT_EQ(tiles(), 22);
  // Counting starts at 1 because the first move of the list has already been made above.
  for (size_t i = 1; i < std::size(kSnakeMoves); ++i) swipe(swipeFor(kSnakeMoves[i]));
  EXPECT_EQ(tiles(), 0);
  EXPECT_TRUE(gen->levelCompleted());
  EXPECT_TRUE(shown(gen->panelCompleted));
  EXPECT_EQ(text(gen->panelCompletedText), "Level 1 completed!");
  EXPECT_EQ(text(gen->pointsEarned), "+45 points earned") << "30 / 2 + 1 / 2 + 30";
  EXPECT_EQ(stored(keys::kPoints), 145);
  EXPECT_TRUE(shown(gen->panelRewardedX2)) << "the level earned points";
  // The last slide ends at x = 5 in the bottom corridor with three open cells to its right. A
  // slide to the right would therefore be possible, and only the completed state holds the ball.
  const Vec3 finished = ball();
  drag({900, 1600}, swipeFor(Direction::Right));
  EXPECT_EQ(ball(), finished) << "no slide while the panel is up";

  // The stored level goes up here and not at completion. The call is made between frames, so one
  // frame runs before the results are read.
  gen->GoToNextLevel();
  frames(1);
  EXPECT_EQ(stored(keys::kLevel), 2);
  EXPECT_FALSE(shown(gen->panelCompleted));
  EXPECT_EQ(text(gen->levelLbl), "Level 2");
  EXPECT_TRUE(ctl->canMove);
}

TEST_F(PathLevelFlow, ACorridorSlideSnapsOntoTheCentreOfItsFifthCell) {
  // The positions below are compared exactly, so the slide has to end on the cell's centre and not
  // merely where its last movement step happened to leave the ball.
  start([](mapGenerator&, controls& c) { c.playerSpeed = 7; });
  play({"########", "#S.....#", "#.######", "########"});
  swipe(swipeFor(Direction::Right));
  EXPECT_EQ(ball(), (Vec3{6, 0, 1}));
  swipe(swipeFor(Direction::Left));
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  swipe(swipeFor(Direction::Up));
  EXPECT_EQ(ball(), (Vec3{1, 0, 1})) << "a wall next to the ball: nothing moves";
}

TEST_F(PathLevelFlow, TwoTilesConsumedInOneFrameCompleteTheLevelOnce) {
  start();
  play({"######", "#S..##", "######"});
  ASSERT_EQ(tiles(), 2);
  store(keys::kPoints, 0);
  // The tiles lie at x = 2 and x = 3, so a ball at 2.5 touches both. Either contact could see
  // itself as the last one, and a second completion would pay another 31 points.
  putBall(2.5f, 1);  // over both tiles at once: both contacts begin in the same step
  frames(3);
  EXPECT_EQ(tiles(), 0);
  EXPECT_TRUE(gen->levelCompleted());
  // Integer division gives 1 + 0 + 30 = 31.
  EXPECT_EQ(stored(keys::kPoints), 3 / 2 + 1 / 2 + 30) << "paid once";
}

TEST_F(PathLevelFlow, BubbleSoundsStepThroughTheListWithinASlide) {
  start([](mapGenerator& g, controls&) { g.useAds = false; });
  // The clips are silent; only their names matter, because the log is searched by name.
  auto clip = [](const char* name) { return makeAudioClip(name, std::vector<float>(100, 0.0f)); };
  GameObject* tpl = gen->colorFloor.get();
  // The sounds go onto the template before play() builds the level, so that the new tiles carry
  // the list.
  tpl->get<colorFloorController>()->soundsBubbles = {clip("b0"), clip("b1"), clip("b2")};
  play({"########", "#S.....#", "########"});
  // The log is shared by the whole process, so entries from before the slide have to go first.
  AudioLog::instance().clear();
  swipe(swipeFor(Direction::Right));
  std::vector<std::string> played;
  for (const auto& e : AudioLog::instance().entries())
    if (e.clip.size() == 2 && e.clip[0] == 'b') played.push_back(e.clip);
  // Five tiles are eaten with three clips in the list: the first three step through it, and the
  // last clip then repeats instead of starting over or running past the end.
  EXPECT_EQ(played, (std::vector<std::string>{"b0", "b1", "b2", "b2", "b2"}));

  tpl->get<colorFloorController>()->soundsBubbles.clear();  // an empty list plays nothing
  // Repeating the level builds its tiles again from the changed template, so the emptied list
  // takes effect.
  gen->RepeatLevel();
  frames(1);
  swipe(swipeFor(Direction::Right));
  EXPECT_EQ(tiles(), 0);
}

TEST_F(PathLevelFlow, RepeatLevelRestoresTheTilesInEveryPhase) {
  start();
  play(kSnake);
  swipe(swipeFor(Direction::Right));
  swipe(swipeFor(Direction::Down));
  // Two slides eat 7 + 2 tiles, so 20 are left and the repeat has something to restore.
  ASSERT_LT(tiles(), 29);
  gen->RepeatLevel();
  frames(1);
  EXPECT_EQ(tiles(), 29);
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  for (const auto& point : gen->player.get()->get<TrailRenderer>()->points())
    EXPECT_LT(glm::length(point.position - Vec3{1, 0, 1}), 0.01f) << "the trail starts afresh";

  // After completion: the panel goes and the ball moves again.
  for (Direction d : kSnakeMoves) swipe(swipeFor(d));
  ASSERT_TRUE(gen->levelCompleted());
  // Taken after the first completion, so the comparison below measures the second award alone.
  const int32_t points = stored(keys::kPoints);
  gen->RepeatLevel();
  frames(1);
  EXPECT_FALSE(shown(gen->panelCompleted));
  EXPECT_EQ(tiles(), 29);
  swipe(swipeFor(Direction::Right));
  EXPECT_EQ(ball(), (Vec3{8, 0, 1}));
  for (size_t i = 1; i < std::size(kSnakeMoves); ++i) swipe(swipeFor(kSnakeMoves[i]));
  EXPECT_EQ(stored(keys::kPoints), points + 45) << "a repeated level pays its points again";

  // During a slide: the slide ends, the ball stays on the start and eats nothing.
  gen->RepeatLevel();
  frames(1);
  // Move() is called directly because swipe() waits until the ball rests, and the repeat has to
  // arrive while the slide is still under way.
  ctl->Move(int32_t(Direction::Right));
  ASSERT_TRUE(ctl->sliding());
  frames(2);
  gen->RepeatLevel();
  // At 60 frames a second this is one and a half seconds, enough for a slide that survived the
  // repeat to show itself by moving the ball or eating a tile.
  frames(90);
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  EXPECT_EQ(tiles(), 29);
  EXPECT_TRUE(ctl->canMove);
}

TEST_F(PathLevelFlow, ALevelWithoutTilesCompletesAtOnce) {
  start();
  store(keys::kPoints, 0);
  play({"####", "#S##", "####"});
  EXPECT_TRUE(gen->levelCompleted()) << "nothing to eat: it could never end";
  // One path cell at level 1 gives 0 + 0 + 30.
  EXPECT_EQ(stored(keys::kPoints), 1 / 2 + 1 / 2 + 30);
  gen->breakPathChance = 100;  // every generated walk stays on the start cell
  gen->GoToNextLevel();
  frames(1);
  EXPECT_TRUE(gen->levelCompleted());
}

TEST_F(PathLevelFlow, PointsAndLevelStopAtTheLargestValue) {
  store(keys::kLevel, INT32_MAX);
  start();
  // The award is 1 + 1073741823 + 30, far more than the 10 points of room left, so a plain 32-bit
  // addition would overflow. The balance has to stop at the limit instead.
  store(keys::kPoints, INT32_MAX - 10);
  play({"######", "#S..##", "######"});
  swipe(swipeFor(Direction::Right));
  ASSERT_TRUE(gen->levelCompleted());
  EXPECT_EQ(stored(keys::kPoints), INT32_MAX);
  gen->GoToNextLevel();
  frames(1);
  // Adding one to the largest level would overflow too, so the number stays and the next level
  // carries the same one.
  EXPECT_EQ(stored(keys::kLevel), INT32_MAX);
  EXPECT_EQ(gen->sizeX, 16);
}

struct HandEditedLevel {
  const char* name;
  int32_t stored;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const HandEditedLevel& c, std::ostream* os) { *os << c.name; }

struct PathLevelBelowOne : PathScene, ::testing::WithParamInterface<HandEditedLevel> {};

TEST_P(PathLevelBelowOne, PlaysAndPaysAsLevelOne) {
  // The level must be stored before start(), which already runs the first frame.
  store(keys::kLevel, GetParam().stored);
  store(keys::kPoints, 100);
  start();
  EXPECT_EQ(text(gen->levelLbl), "Level 1");
  play(kSnake);
  for (Direction d : kSnakeMoves) swipe(swipeFor(d));
  ASSERT_TRUE(gen->levelCompleted());
  EXPECT_EQ(text(gen->panelCompletedText), "Level 1 completed!");
  // The level counts as 1, so the award is 15 + 0 + 30. Halving the stored minus one billion would
  // take 500 million points away.
  EXPECT_EQ(text(gen->pointsEarned), "+45 points earned") << "not half a negative level";
  EXPECT_EQ(stored(keys::kPoints), 145);
  gen->GoToNextLevel();
  frames(1);
  EXPECT_EQ(stored(keys::kLevel), 2) << "and goes on from there";
}

INSTANTIATE_TEST_SUITE_P(HandEdits, PathLevelBelowOne,
                         ::testing::Values(HandEditedLevel{"MinusABillion", -1000000000}, HandEditedLevel{"Zero", 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PathLevelFlow, NumbersStoredAsTextPlayOnFromThoseNumbers) {
  // Both numbers are written as strings, while the fixture reads them back with getInt().
  platform.store().setString(keys::kLevel, "12");
  platform.store().setString(keys::kPoints, "1234");
  start();
  EXPECT_EQ(text(gen->levelLbl), "Level 12");
  EXPECT_EQ(gen->sizeX, 11);
  play(kSnake);
  for (Direction d : kSnakeMoves) swipe(swipeFor(d));
  ASSERT_TRUE(gen->levelCompleted());
  // Half of 30 cells, half of level 12 and the fixed 30 add 51 points, for 1285 in all.
  EXPECT_EQ(stored(keys::kPoints), 1234 + 15 + 6 + 30);
  gen->GoToNextLevel();
  frames(1);
  EXPECT_EQ(stored(keys::kLevel), 13);
  EXPECT_EQ(text(gen->levelLbl), "Level 13");
}

TEST_F(PathLevelFlow, TheCameraFramesTheGridWithoutClimbingPastIt) {
  store(keys::kLevel, 61);
  start();
  Camera* cam = Camera::main(*scene);
  // Ten seconds of frames let the camera come to rest before its height is taken as the reference.
  frames(600);
  // Level 61 has a grid of 16 by 15 with cell centres at 0 to 15 and 0 to 14, so the middle is at
  // 7.5 and 7.
  EXPECT_FLOAT_EQ(cam->transform().position().x, 7.5f);
  EXPECT_FLOAT_EQ(cam->transform().position().z, 7.0f);
  const float fitted = cam->transform().position().y;
  // The two markers stand outside opposite corners of the grid; when both are drawn, the whole
  // level is in view.
  for (GameObject* m : scene->findAllByTag("transpHelper"))
    EXPECT_TRUE(m->get<MeshRenderer>()->wasDrawnLastFrame());
  // Fifty more levels of the same size: the camera stays where it is.
  for (int i = 0; i < 50; ++i) {
    inFrame([this] { gen->GoToNextLevel(); });
    frames(2);
  }
  frames(60);
  EXPECT_FLOAT_EQ(cam->transform().position().y, fitted);
}


TEST_F(PathLevelFlow, EachLevelIsBuiltFromItsGridAndReplacesTheLastOne) {
  start();
  for (int level = 1; level <= 3; ++level) {
    int walls = 0;
    // Each cell that is not marked done adds one, so path cells are left out of the count.
    for (const POS& p : gen->allPos) walls += !p.done;
    EXPECT_EQ(int(scene->findAllByTag("block").size()), walls) << "undecided cells are built as walls";
    EXPECT_EQ(tiles(), gen->allPos.pathCount() - 1) << "no tile on the start cell";
    EXPECT_EQ(int(scene->findAllByTag("floor").size()), int(gen->allPos.size()));
    // Markers and ball are counted on each round because leftovers of the previous level would
    // raise these numbers.
    EXPECT_EQ(scene->findAllByTag("transpHelper").size(), 2u);
    EXPECT_EQ(scene->findAllByTag("Player").size(), 1u);
    for (GameObject* t : scene->findAllByTag("floorColor")) {
      const Vec3 p = t->transform().position();
      EXPECT_TRUE(gen->IsPathPosition(int32_t(p.x), int32_t(p.z)));
      EXPECT_EQ(p.y, -0.5f);
    }
    inFrame([this] { gen->GoToNextLevel(); });
  }
}

// A level depends only on the seed and its number: the scene started at level 7 shows the
// level 7 that playing on from level 1 made, colour included, whatever else drew from the
// process's random source in between (another game, an earlier visit).
TEST_F(PathLevelFlow, ALevelOpenedDirectlyIsTheOneReachedByPlay) {
  start();
  // Six steps lead from level 1 to level 7.
  for (int i = 1; i < 7; ++i) inFrame([this] { gen->GoToNextLevel(); });
  ASSERT_EQ(stored(keys::kLevel), 7);
  // Rows and colour are copied because the generator goes away with the scene below.
  const std::vector<std::string> reached = gen->allPos.rows();
  const Color colour = gen->rndColor;
  // The loop holds a reference to the scene, so it has to go first. The platform stays, and with
  // it the stored level 7 that the second start() opens.
  loop.reset();
  scene.reset();
  for (int i = 0; i < 5; ++i) platform.random().next();
  start();
  EXPECT_EQ(gen->allPos.rows(), reached);
  EXPECT_EQ(gen->rndColor, colour);
}

}  // namespace
}  // namespace tg::testing
