// Whole generated levels played headless with swipes taken from the solver's answer, through
// the real input, slides, tile contacts and completion, with the points stored and never a
// dead end reported on the way.
#include "path/path_rules.h"
#include "tests/path/path_scene_fixture.h"
#include "path/path_solver.h"

namespace tg::testing {
namespace {

using PathWholeLevel = PathScene;

TEST_F(PathWholeLevel, SolvedLevelsCompleteAndStoreTheirPoints) {
  platform.store().setInt(keys::kLevel, 1);
  start();
  for (int32_t lvl : {1, 2, 33, 61}) {
    if (lvl != 1) {
      store(keys::kLevel, lvl - 1);
      inFrame([this] { gen->GoToNextLevel(); });
    }
    ASSERT_EQ(stored(keys::kLevel), lvl);
    const auto moves = solveLevel(gen->allPos);
    ASSERT_TRUE(moves) << "level " << lvl;
    const int32_t before = stored(keys::kPoints);
    for (Direction d : *moves) {
      ASSERT_FALSE(gen->levelCompleted()) << "completed before the last swipe";
      swipe(swipeFor(d));
      frames(20);  // time for a dead end to be judged: a solved play never meets one
      ASSERT_FALSE(scene->findByName("Dead end hint")->activeInHierarchy()) << "level " << lvl;
    }
    EXPECT_TRUE(gen->levelCompleted()) << "level " << lvl;
    EXPECT_EQ(tiles(), 0);
    EXPECT_EQ(stored(keys::kPoints), before + levelPoints(gen->allPos.pathCount(), lvl)) << "level " << lvl;
  }
}

}  // namespace
}  // namespace tg::testing
