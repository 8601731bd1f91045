// The end of a match: a block of the tower that comes down on the ground ends it, unless it
// is on its way out or was just let go; the plinth never does. A rebuild while blocks fade
// out or the computer pushes leaves the new tower untouched.
#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

// Throws single blocks off a tower with the real physics and compares the match status before and
// after, then plays human turns and rebuilds the tower in the middle of them. Each test calls
// build first, since that creates the controller and the frame loop, lets the tower settle for 20
// frames and then starts the match with InitNewGame. The rebuild tests swap towers inside a
// running frame and then let time pass, so that a fade or push begun on the old tower has its
// chance to disturb the new one.
struct GroundCase {
  const char* name;
  bool falling;
  bool fallingWrong;
  bool playing;
  bool endsTheMatch;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class GroundRule : public TowerRigTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundRule, ABlockOnTheGroundEndsOnlyAPlayingMatch) {
  const GroundCase& c = GetParam();
  gameConfig config;
  config.playAlone = true;
  config.mode = gameMode::Classic;
  build(config);
  frames(20);
  gc->InitNewGame();
  if (!c.playing) gc->AbandonMatch();
  // Taken after AbandonMatch, so the case without a running match expects whatever status that
  // call left.
  const GameStatus before = gc->gameStatus;
  // A top-floor block thrown off the tower.
  GameObject* b = block(35);
  // Set by hand, so the outcome hangs on the flags alone and no turn has to be played.
  bcOf(b).falling = c.falling;
  bcOf(b).fallingWrong = c.fallingWrong;
  b->get<RigidBody>()->addImpulse({6, 3, 0});
  // A ground-floor block has its centre at height 0, so below -1 the block has left the tower and
  // not just slipped a floor.
  ASSERT_TRUE(until([&] { return b->transform().position().y < -1.0f; }, 4)) << "it came down";
  // 30 more frames, because passing -1 does not yet prove that the block has touched the ground.
  realSeconds(0.5);
  EXPECT_EQ(gc->gameStatus, c.endsTheMatch ? GameStatus::Finished : before);
}

// AfterTheMatch leaves both flags clear, so only the status can keep that block from counting.
INSTANTIATE_TEST_SUITE_P(Blocks, GroundRule,
                         ::testing::Values(GroundCase{"TowerBlock", false, false, true, true},
                                           GroundCase{"FadingBlock", true, false, true, false},
                                           GroundCase{"JustLetGo", false, true, true, false},
                                           GroundCase{"AfterTheMatch", false, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

using MatchEnd = TowerRigTest;

TEST_F(MatchEnd, ABottomBlockPulledOffThePlinthIsFreeAndTheMatchGoesOn) {
  gameConfig config;
  config.playAlone = true;
  build(config);
  frames(20);
  gc->InitNewGame();
  // Blocks are listed floor by floor, three to a floor, so index 0 lies on the plinth.
  GameObject* bottom = block(0);
  humanTurn(bottom);
  realSeconds(1.5);
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing) << "its fall does not count";
  EXPECT_EQ(gc->allBlocks.size(), 36u);
  EXPECT_EQ(coins(), 2);
}

TEST_F(MatchEnd, RebuildDuringAFadeOutLeavesTheNewTowerUntouched) {
  gameConfig config;
  config.playAlone = true;
  build(config);
  frames(20);
  gc->InitNewGame();
  // Index 12 is the first block of floor 4, well below the locked top floors.
  humanTurn(block(3 * 4));
  frames(3);  // fading
  ASSERT_EQ(gc->allBlocks.size(), 36u) << "still in the list while it fades";
  std::vector<Vec3> fresh;
  // The rebuild runs before this frame's sequences resume, so the old block's fade meets the new
  // tower at once. The positions are noted here, before the new blocks have had time to move.
  duringNextFrame([&] {
    gc->RefreshInitialScene(nullptr, nullptr, nullptr);
    gc->InitNewGame();
    for (const ObjectRef& r : gc->allBlocks) fresh.push_back(r->transform().position());
  });
  realSeconds(2);
  EXPECT_EQ(gc->allBlocks.size(), 36u) << "no block spawned for the old tower";
  EXPECT_EQ(scene().findAllByTag("block").size(), 36u);
  EXPECT_EQ(gc->qtyInRow, 0);
  EXPECT_EQ(gc->floorsReached, 12);
  // The largest drift is kept, not the mean, so one nudged block among 36 is enough to fail.
  float drift = 0;
  for (size_t i = 0; i < fresh.size(); ++i)
    drift = std::max(drift, glm::distance(fresh[i], gc->allBlocks[i]->transform().position()));
  EXPECT_LT(drift, 0.02f);
  EXPECT_EQ(gc->gameStatus, GameStatus::Playing);
}

enum class ComputerPhase { Pushing, Fading };
const char* nameOf(ComputerPhase p) { return p == ComputerPhase::Pushing ? "Pushing" : "Fading"; }
void PrintTo(ComputerPhase p, std::ostream* os) { *os << nameOf(p); }
class RebuildDuringTheComputersTurn : public TowerRigTest, public ::testing::WithParamInterface<ComputerPhase> {};

TEST_P(RebuildDuringTheComputersTurn, LeavesTheNewMatchAlone) {
  build();  // one seat against the computer
  frames(20);
  gc->InitNewGame();
  humanTurn(block(3 * 2 + 1));
  // Freeing the block finishes the human turn at once, while that block still fades; seat 2 is the
  // computer's.
  ASSERT_EQ(gc->player, 2);
  const bool pushing = GetParam() == ComputerPhase::Pushing;
  ASSERT_TRUE(until(
      [&] {
        // Floor 2 is skipped because the human's block, index 7, came from there and may still be
        // falling; without this the Fading case could stop before the computer has moved.
        for (const ObjectRef& r : gc->allBlocks)
          if (r->get<blockController>()->floorIndex != 2 && (pushing ? bcOf(r.get()).pickedUp : bcOf(r.get()).falling))
            return true;
        return false;
      },
      3))
      << (pushing ? "the computer is pushing" : "its block fades out");
  duringNextFrame([&] {
    gc->RefreshInitialScene(nullptr, nullptr, nullptr);
    // Checked between the two calls, as InitNewGame sets the status anew.
    EXPECT_EQ(gc->gameStatus, GameStatus::Finished) << "going back to setup ends the match";
    gc->InitNewGame();
  });
  realSeconds(1.5);
  EXPECT_FALSE(gc->cpuTurnRunning());
  EXPECT_EQ(gc->player, 1);
  EXPECT_EQ(gc->blocksDiscard, 0);
  EXPECT_EQ(gc->qtyInRow, 0) << "nothing spawned for the old tower";
  EXPECT_EQ(gc->allBlocks.size(), 36u);
  EXPECT_EQ(scene().findAllByTag("block").size(), 36u);
  // A push or fade carried over from the old turn would show as a flag on one of the new blocks.
  for (const ObjectRef& r : gc->allBlocks) {
    EXPECT_FALSE(bcOf(r.get()).falling);
    EXPECT_FALSE(bcOf(r.get()).pickedUp);
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, RebuildDuringTheComputersTurn,
                         ::testing::Values(ComputerPhase::Pushing, ComputerPhase::Fading),
                         [](const auto& p) { return std::string(nameOf(p.param)); });

}  // namespace
}  // namespace tg::testing
