// A player's move on a block, on the real tower with real physics and scripted touches.
#include "platform/audio/audio_log.h"
#include "platform/ui/ui_elements.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "tower/game_config.h"

namespace tg {
namespace {

using BlockHandling = TowerPlay;

TEST_F(BlockHandling, APressReleasedBeforeTheHoldNeverPicksUp) {
  open();
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  const Vec3 before = block->transform().position();
  // The finger stays down for 0.3 s, short of the half second that a pick-up takes.
  script_.tap(now() + 0.01, screenOf(before), 1, 0.3);
  // Looks after each frame, well past the release, because a pick-up that came and went would
  // escape a single check at the end.
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_FALSE(bc->pickedUp) << "frame " << i;
  }
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
  EXPECT_TRUE(bc->fallingWrong) << "a release starts the grace period";
  EXPECT_FALSE(bc->falling) << "a press that was never a pick-up frees nothing";
  EXPECT_EQ(coins(), 0);
  // The tower is under live physics, so a small amount of settling is allowed.
  EXPECT_LT(glm::length(block->transform().position() - before), 0.05f);
}

TEST_F(BlockHandling, AHoldPicksUpAfterHalfARealSecondAtTimeScaleThreePointFive) {
  open();
  startMatch();
  // The scale makes the two clocks easy to tell apart: a hold measured in game time would end
  // after 0.5 / 3.5, about 0.14 real seconds, and fail the lower bound below.
  ASSERT_DOUBLE_EQ(scene().time().timeScale, 3.5);
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  // Due a millisecond from now, so the next frame delivers it and pressedAt is the time of that
  // frame.
  script_.at(now() + 0.001, fingerEvent(InputEvent::Kind::FingerDown, 1, screenOf(block->transform().position())));
  frames(1);
  const double pressedAt = scene().time().realSeconds;
  // -1 means not picked up yet. The loop stops at the first frame that shows the pick-up, or gives
  // up after 60 frames.
  double pickedAt = -1;
  for (int i = 0; i < 60 && pickedAt < 0; ++i) {
    frames(1);
    if (bc->pickedUp) pickedAt = scene().time().realSeconds;
  }
  ASSERT_GT(pickedAt, 0) << "never picked up";
  // The first frame past 0.5 s of real time (1.75 s of game time), not one before.
  EXPECT_GT(pickedAt - pressedAt, 0.5 - 1e-6);
  // The pick-up can be seen only when a frame has run, so it may come up to one frame late: 0.5 +
  // 1/60, about 0.517 s.
  EXPECT_LE(pickedAt - pressedAt, 0.5 + 1.0 / 60 + 1e-6);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::MovingBlock);
  EXPECT_EQ(faceColour(*block, "F2_1"), bc->draggingColor);
  releaseFinger();
}

TEST_F(BlockHandling, AHeldBlockStaysWhereTheFingerHoldsItForTenSeconds) {
  open();
  startMatch();
  GameObject* block = pullableBlock(4);
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  // A negative releaseAfter leaves the finger down, so the test itself decides when to let go.
  pressAndDrag(*block, 4.5f, 0.7, 1.0, /*releaseAfter=*/-1);
  ASSERT_TRUE(bc->pickedUp);
  const Vec3 held = block->transform().position();
  for (int s = 0; s < 10; ++s) {
    seconds(1);
    // Measured from the first held position and not from the last second, so a slow drift adds up
    // and is caught. Ten real seconds are 35 game seconds at scale 3.5.
    EXPECT_LT(glm::length(block->transform().position() - held), 0.05f) << "after " << s + 1 << " s";
  }
  EXPECT_EQ(gc()->gameStatus, GameStatus::Playing) << "a held block never reaches the ground";
  releaseFinger();
}

TEST_F(BlockHandling, DraggedClearItTurnsGreenAndReleasedThereFinishesTheTurn) {
  open();
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  // Both counts are taken before the drag, because the finished turn changes the tower.
  const size_t blocks = gc()->allBlocks.size();
  const int floorsBefore = gc()->floorsReached;
  pressAndDrag(*block, 4.5f, 0.7, 1.0, /*releaseAfter=*/-1);
  seconds(0.2);
  ASSERT_TRUE(bc->pickedUp);
  EXPECT_EQ(bc->touchedObjects(), 0);
  for (const auto& face : blockController::kFaceNames)
    EXPECT_EQ(faceColour(*block, std::string(face).c_str()), bc->dropableColor) << face;
  // The block is removed during this test, so its end is checked through an ObjectRef and not
  // through the raw pointer.
  const ObjectRef pulled(block);
  releaseFinger();
  EXPECT_TRUE(bc->falling);
  EXPECT_EQ(coins(), 2);
  EXPECT_EQ(gc()->blocksDiscard, 1);
  seconds(1);  // the fade lasts 1.5 game seconds
  EXPECT_TRUE(pulled.gone()) << "faded out and removed";
  // One block left and one was added, so the number stays the same while the last entry is the new
  // block.
  EXPECT_EQ(gc()->allBlocks.size(), blocks) << "replaced on top";
  const GameObject* top = gc()->allBlocks.back().get();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->get<blockController>()->floorIndex, floorsBefore);
}

TEST_F(BlockHandling, ARedReleaseLeavesTheBlockAndTheTurn) {
  open();
  gameController* g = gc();
  tap("Start");  // against the computer: the turn would pass to it
  seconds(1.5);
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  // Half-way out: still lying on the floor below.
  pressAndDrag(*block, 1.2f, 0.7, 0.6, /*releaseAfter=*/-1);
  seconds(0.1);
  ASSERT_TRUE(bc->pickedUp);
  // Contact with other objects is what keeps the block from counting as clear, so it still has the
  // dragging colour and its release frees nothing.
  EXPECT_GT(bc->touchedObjects(), 0);
  EXPECT_EQ(faceColour(*block, "F1_1"), bc->draggingColor);
  releaseFinger();
  seconds(0.5);
  EXPECT_FALSE(bc->falling);
  EXPECT_FALSE(ObjectRef(block).gone());
  // Seat 1 still has the turn; a release that counted would have passed it to the computer.
  EXPECT_EQ(g->player, 1);
  EXPECT_EQ(g->blocksDiscard, 0);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(g->controlStatus, ControlStatus::Waiting);
}

TEST_F(BlockHandling, ASlideThatBeginsOnABlockTurnsTheCamera) {
  open();
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  const Vec2 from = screenOf(block->transform().position());
  script_.swipe(now() + 0.01, from, from + Vec2{300, 0}, 0.25, 6, 1);
  // Puts the finger down where the swipe ended and never lifts it, to show that resting there
  // after a slide is not taken for a hold on the block.
  script_.at(now() + 0.3, fingerEvent(InputEvent::Kind::FingerDown, 1, from + Vec2{300, 0}));
  // Ten frames are about 0.17 s, so the swipe, which runs from 0.01 to 0.26 s, is still under way
  // when the camera is checked.
  frames(10);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Horizontal);
  EXPECT_NE(rig()->currentOrbit(), 0.0f);
  // By the end of this second the finger has been down again for nearly 0.9 s, longer than a
  // pick-up needs.
  seconds(1);
  EXPECT_FALSE(block->get<blockController>()->pickedUp);
}

TEST_F(BlockHandling, EachFaceGetsItsOwnColourBack) {
  open();
  // A design whose three face pairs differ: the faces keep their own colours through a press.
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  // The red part rises by 0.1 from face to face, so a colour given back to the wrong face would
  // show.
  for (size_t i = 0; i < blockController::kFaceNames.size(); ++i)
    block->findChild(blockController::kFaceNames[i])->get<MeshRenderer>()->setColor(Color{0.1f * float(i + 1), 0.5f, 0.5f, 1});
  pressAndDrag(*block, 1.0f, 0.7, 0.3, 0.1);
  seconds(0.2);
  for (size_t i = 0; i < blockController::kFaceNames.size(); ++i)
    EXPECT_EQ(faceColour(*block, std::string(blockController::kFaceNames[i]).c_str()), (Color{0.1f * float(i + 1), 0.5f, 0.5f, 1}))
        << blockController::kFaceNames[i];
  // The design's shared materials were never recoloured.
  EXPECT_EQ(ui()->blocksMatF1[0]->color(), (Color{1, 1, 1, 1}));
}

TEST_F(BlockHandling, AMatchThatEndsDropsTheHeldBlockAndALaterReleasePaysNothing) {
  open();
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  pressAndDrag(*block, 4.5f, 0.7, 1.0, /*releaseAfter=*/-1);
  ASSERT_TRUE(bc->pickedUp);
  // The match ends while the finger is still down, so the block has to be let go without any
  // release event.
  gc()->GameOver();
  frames(2);
  EXPECT_FALSE(bc->pickedUp);
  // The block had been pulled as far as in the test where a release pays 2 coins, so it is the
  // ended match that must stop the payment here.
  releaseFinger();
  seconds(0.5);
  EXPECT_FALSE(bc->falling);
  EXPECT_EQ(coins() - 0, 0) << "no coins for a release after the end";
  EXPECT_EQ(gc()->blocksDiscard, 0);
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST_F(BlockHandling, APickUpReleasedWithoutMovingIsStillInTheTower) {
  open();
  startMatch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  script_.at(now() + 0.01, fingerEvent(InputEvent::Kind::FingerDown, 1, screenOf(block->transform().position())));
  // 0.7 s is longer than the half-second hold, so the block is picked up although the finger never
  // moves.
  seconds(0.7);
  ASSERT_TRUE(bc->pickedUp);
  releaseFinger();
  seconds(0.3);
  EXPECT_FALSE(bc->falling) << "a block lying in the tower touches its neighbours";
  EXPECT_EQ(coins(), 0);
  EXPECT_GT(bc->touchedObjects(), 0);
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST_F(BlockHandling, ABlockOfTheTopFloorsIsRefusedWithTheDeniedSound) {
  open();
  startMatch();
  GameObject* block = pullableBlock(11);
  ASSERT_TRUE(block);
  rig()->percentHeight = 0;  // up to the top of the tower
  // The camera needs time to get there, and the screen position used for the tap is right only
  // once it has arrived.
  seconds(1.5);
  // Cleared just before the press, so the count below covers this press alone.
  AudioLog::instance().clear();
  // Held for 0.8 s, long enough to pick up a block that is allowed; the sound must still come
  // once, not again while the finger stays down.
  script_.tap(now() + 0.01, screenOf(block->transform().position()), 1, 0.8);
  seconds(1.2);
  EXPECT_FALSE(block->get<blockController>()->pickedUp);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  EXPECT_EQ(gc()->selectedBlock.get(), nullptr);
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST_F(BlockHandling, AgainstTheComputerItTakesSeatTwosTurnAndGivesTheTurnBack) {
  open();
  tap("Start");  // one player, not alone: seat 2 is the computer
  seconds(1.5);
  // The computer takes a seat of its own, so a game for one player has two seats.
  ASSERT_EQ(MatchSetup::Config.players, 2);
  GameObject* block = pullableBlock(8);
  ASSERT_TRUE(block);
  pressAndDrag(*block, 4.8f, 0.7, 1.5, 0.3);
  seconds(0.5);
  EXPECT_EQ(coins(), 2);
  EXPECT_EQ(gc()->player, 2);
  EXPECT_TRUE(shown("Computer turn"));
  // While the computer plays, a press is refused.
  GameObject* other = pullableBlock(5);
  ASSERT_TRUE(other);
  script_.tap(now() + 0.01, screenOf(other->transform().position()), 1, 0.8);
  seconds(1);
  // The computer may pick up this very block for its own move, so pickedUp alone is no failure; it
  // must not be held by the player.
  EXPECT_FALSE(other->get<blockController>()->pickedUp && other->get<blockController>()->heldByPlayer());
  // Waits in half-second steps for the turn to come back, for 20 s at the longest.
  for (int i = 0; i < 40 && gc()->player != 1; ++i) seconds(0.5);
  EXPECT_EQ(gc()->player, 1) << "the computer's turn ended";
  frames(1);
  EXPECT_FALSE(shown("Computer turn"));
  // The computer's block counts here like the player's, while the coins stay at the 2 the player
  // earned.
  EXPECT_EQ(gc()->blocksDiscard, 2);
  EXPECT_EQ(coins(), 2) << "the computer's turn pays nothing";
}

// A first start is silent: a refused press on a block of the two top floors says why.
TEST_F(BlockHandling, APressOnATopFloorSaysOnlyLowerBlocksMayBePulled) {
  open();
  startMatch();
  // The loop keeps the last match: a block that may not be pulled and whose floorPos is 1. The
  // assertion after it guards against finding none.
  GameObject* top = nullptr;
  for (const ObjectRef& r : gc()->allBlocks)
    if (GameObject* b = r.get(); b && !gc()->blockAllowed(b) && b->get<blockController>()->floorPos == 1) top = b;
  ASSERT_TRUE(top);
  rig()->percentHeight = 0;  // the camera up at the top
  seconds(2);
  AudioLog::instance().clear();
  // A touch of 0.05 s is far shorter than a hold, so the refusal and its hint must not wait for
  // the half second to pass.
  script_.tap(now() + 0.01, screenOf(top->transform().position()), 1, 0.05);
  frames(10);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  Label* hint = scene().findByName("Press hint")->get<Label>();
  EXPECT_EQ(hint->text(), "Only blocks below the top two floors");
  // The text alone could sit there unseen, so the label must also be more than half opaque.
  EXPECT_GT(hint->color().a, 0.5f);
  EXPECT_FALSE(top->get<blockController>()->pickedUp);
}

}  // namespace
}  // namespace tg
