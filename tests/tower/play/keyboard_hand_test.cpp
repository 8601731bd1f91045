// Playing with the keys alone, on the real tower with real physics: the arrow keys move the
// highlight over the blocks that may be pulled, Space or Enter held picks the block up after
// a finger's hold, the arrow keys slide it out, and letting go releases it by the same rules
// as a finger's release. A and D turn the camera, W and S move it along the tower. And the
// computer's choice is highlighted, and kept in view, during its wait.
#include <set>

#include "platform/audio/audio_log.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "tower/tower_block_highlight.h"
#include "tower/tower_keyboard_hand.h"

namespace tg {
namespace {

constexpr double kCpuWaitRealSeconds = gameController::kCpuWaitGameSeconds / 3.5;

class KeyboardHand : public TowerPlay {
 protected:
  towerKeyboardHand& hand() { return *gc()->gameObject().get<towerKeyboardHand>(); }
  towerBlockHighlight& highlight() { return *scene().findByName("Block highlight")->get<towerBlockHighlight>(); }
  GameObject* cursor() { return hand().cursor().get(); }
  void holdKey(Key k, double seconds) {
    script_.key(now() + 0.01, k, seconds);
    this->seconds(seconds + 0.1);
  }
  // Moves the cursor with taps of the keys until it stands on `block`; false if it never does.
  bool cursorTo(const GameObject& block) {
    pressKey(Key::Right);
    for (int i = 0; i < 40 && cursor() != &block; ++i) {
      const int want = block.get<blockController>()->floorIndex;
      const int now = cursor()->get<blockController>()->floorIndex;
      if (now != want) {
        pressKey(now < want ? Key::Up : Key::Down);
      } else {
        const float dx = screenOf(block.transform().position()).x - screenOf(cursor()->transform().position()).x;
        pressKey(dx > 0 ? Key::Right : Key::Left);
      }
    }
    return cursor() == &block;
  }
  // A match begun, with the highlight moved by the keys onto a block of floor 4 that may be
  // pulled; null, with the test failed, where there is none or the keys never reach it.
  GameObject* matchWithTheHighlightOnABlock() {
    open();
    startMatch();
    GameObject* block = pullableBlock(4);
    if (!block) {
      ADD_FAILURE() << "no block of floor 4 may be pulled";
      return nullptr;
    }
    if (!cursorTo(*block)) {
      ADD_FAILURE() << "the keys never brought the highlight onto the block";
      return nullptr;
    }
    return block;
  }
  // Holds `k` down for longer than a finger's hold; whether the block is in hand then.
  bool pickUpWith(Key k, const blockController& bc) {
    keyDown(k);
    seconds(0.7);
    return bc.pickedUp;
  }
  // The arrow that slides `block` out along its length, as the camera looks now.
  Key outwardArrow(const GameObject& block) {
    const Vec3 out = outward(block);
    auto flat = [](Vec3 v) {
      v.y = 0;
      return glm::normalize(v);
    };
    const Transform& view = camera()->transform();
    const float across = glm::dot(out, flat(view.right()));
    const float along = glm::dot(out, flat(view.forward()));
    if (std::abs(across) > std::abs(along)) return across > 0 ? Key::Right : Key::Left;
    return along > 0 ? Key::Up : Key::Down;
  }
  void keyDown(Key k) { key(InputEvent::Kind::KeyDown, k); }
  void keyUp(Key k) { key(InputEvent::Kind::KeyUp, k); }
  void key(InputEvent::Kind kind, Key k) {
    InputEvent e;
    e.kind = kind;
    e.key = k;
    script_.at(now() + 0.01, e);
    frames(2);
  }
};

TEST_F(KeyboardHand, TheArrowsMoveTheHighlightOnlyOverBlocksThatMayBePulled) {
  open();
  startMatch();
  EXPECT_FALSE(cursor()) << "no highlight until a key asks for one";
  EXPECT_FALSE(highlight().target());
  pressKey(Key::Right);
  ASSERT_TRUE(cursor());
  frames(1);
  EXPECT_EQ(highlight().target().get(), cursor()) << "the highlight stands on the cursor's block";
  for (int i = 0; i < 12; ++i) pressKey(Key::Down);
  EXPECT_EQ(cursor()->get<blockController>()->floorIndex, 0) << "Down goes to the lowest floor";
  for (int i = 0; i < 3; ++i) pressKey(Key::Left);
  // Right walks along each floor and on to the next one up: every block that may be pulled,
  // and never one of the two top floors.
  std::set<const GameObject*> visited{cursor()};
  int floor = 0;
  for (int i = 0; i < 40; ++i) {
    pressKey(Key::Right);
    ASSERT_TRUE(cursor());
    EXPECT_TRUE(gc()->blockAllowed(cursor())) << "step " << i;
    const int now = cursor()->get<blockController>()->floorIndex;
    EXPECT_GE(now, floor) << "step " << i;
    floor = now;
    visited.insert(cursor());
  }
  size_t pullable = 0;
  for (const ObjectRef& r : gc()->allBlocks) pullable += gc()->blockAllowed(r.get()) ? 1 : 0;
  EXPECT_EQ(visited.size(), pullable);
  pressKey(Key::Down);
  EXPECT_EQ(cursor()->get<blockController>()->floorIndex, floor - 1) << "Down one floor";
  pressKey(Key::Up);
  EXPECT_EQ(cursor()->get<blockController>()->floorIndex, floor) << "Up one floor";
}

TEST_F(KeyboardHand, SpaceHeldPicksUpTheArrowsSlideItOutAndLettingGoFinishesTheTurn) {
  GameObject* block = matchWithTheHighlightOnABlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  const Vec3 before = block->transform().position();
  keyDown(Key::Space);
  seconds(0.4);
  EXPECT_FALSE(bc->pickedUp) << "a finger's hold: half a real second";
  EXPECT_EQ(gc()->selectedBlock.get(), block) << "the press selected it as a finger's does";
  seconds(0.2);
  ASSERT_TRUE(bc->pickedUp);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::MovingBlock);
  EXPECT_EQ(faceColour(*block, "F1_1"), bc->draggingColor);
  const Key out = outwardArrow(*block);
  holdKey(out, 2.2);
  EXPECT_NEAR(block->transform().position().y, before.y, 0.03f) << "slid at its height";
  EXPECT_GT(glm::length(block->transform().position() - before), 3.2f);
  EXPECT_EQ(bc->touchedObjects(), 0);
  EXPECT_EQ(faceColour(*block, "F1_1"), bc->dropableColor);
  keyUp(Key::Space);
  EXPECT_TRUE(bc->falling) << "freed";
  EXPECT_EQ(coins(), 2);
  EXPECT_EQ(gc()->blocksDiscard, 1);
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
}

TEST_F(KeyboardHand, EnterWorksAsSpaceAndARedReleaseLeavesTheTurn) {
  GameObject* block = matchWithTheHighlightOnABlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  ASSERT_TRUE(pickUpWith(Key::Enter, *bc));
  holdKey(outwardArrow(*block), 0.4);  // a little way out: still lying on the floor below
  EXPECT_GT(bc->touchedObjects(), 0);
  keyUp(Key::Enter);
  EXPECT_FALSE(bc->pickedUp);
  EXPECT_FALSE(bc->falling);
  EXPECT_TRUE(bc->fallingWrong) << "a hand's release starts the grace period";
  EXPECT_EQ(gc()->blocksDiscard, 0);
  EXPECT_EQ(coins(), 0);
}

TEST_F(KeyboardHand, APauseWhileHoldingKeepsTheBlockAndAKeyLetGoMeanwhileReleasesItAfter) {
  GameObject* block = matchWithTheHighlightOnABlock();
  ASSERT_TRUE(block);
  auto* bc = block->get<blockController>();
  ASSERT_TRUE(pickUpWith(Key::Space, *bc));
  pressKey(Key::Escape);
  ASSERT_TRUE(shown("panelOptions"));
  EXPECT_TRUE(bc->pickedUp) << "paused, the block stays in hand";
  keyUp(Key::Space);
  pressKey(Key::Escape);
  frames(2);
  EXPECT_FALSE(bc->pickedUp) << "let go once play resumes";
  EXPECT_FALSE(hand().held());
  EXPECT_EQ(gc()->controlStatus, ControlStatus::Waiting);
}

TEST_F(KeyboardHand, DuringTheComputersTurnTheKeysAreRefusedAloud) {
  open();
  tap("Start");  // against the computer
  seconds(1.5);
  pressKey(Key::Right);
  gc()->TurnFinished(false);
  ASSERT_TRUE(gc()->computersTurn());
  AudioLog::instance().clear();
  pressKey(Key::Space);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  EXPECT_FALSE(hand().held());
}

TEST_F(KeyboardHand, AAndDTurnTheCameraAndWAndSMoveItAlongTheTower) {
  open();
  startMatch();
  const Vec3 from = camera()->transform().position();
  holdKey(Key::D, 0.5);
  const Vec3 turned = camera()->transform().position();
  EXPECT_GT(glm::length(Vec2{turned.x, turned.z} - Vec2{from.x, from.z}), 1.0f) << "D turns the camera";
  seconds(0.3);
  EXPECT_LT(glm::length(camera()->transform().position() - turned), 0.3f) << "and stops when let go";
  holdKey(Key::A, 0.5);
  EXPECT_GT(glm::length(camera()->transform().position() - turned), 1.0f) << "A turns it back";
  const float height = rig()->percentHeight;
  holdKey(Key::W, 0.5);
  EXPECT_LT(rig()->percentHeight, height - 0.2f) << "W looks higher up the tower";
  holdKey(Key::S, 1.0);
  EXPECT_GT(rig()->percentHeight, height) << "S lower down";
}

TEST_F(KeyboardHand, TheComputersChoiceIsHighlightedDuringItsWaitAndKeptInView) {
  open();
  tap("Start");
  seconds(1.5);
  rig()->percentHeight = 0;  // looking at the top, far from most blocks it may take
  seconds(1);
  const double start = now();
  gc()->TurnFinished(false);
  frames(1);
  const ObjectRef chosen = gc()->cpuChoice();
  ASSERT_TRUE(chosen);
  const blockController* bc = chosen.get()->get<blockController>();
  EXPECT_EQ(highlight().target(), chosen) << "highlighted before it moves";
  EXPECT_FALSE(bc->pickedUp);
  seconds(0.3);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(highlight().target(), chosen);
  EXPECT_FALSE(bc->pickedUp) << "the wait keeps its length";
  const Vec2 onScreen = screenOf(chosen.get()->transform().position());
  EXPECT_GT(onScreen.y, 0.1f * scene().screenSize().y) << "the camera keeps it in view";
  EXPECT_LT(onScreen.y, 0.9f * scene().screenSize().y);
  while (chosen && !bc->pickedUp && now() - start < 1) frames(1);
  ASSERT_TRUE(chosen) << "the block it chose is the one it takes";
  EXPECT_NEAR(now() - start, kCpuWaitRealSeconds, 2.0 / 60) << "1.5 game seconds at the time scale 3.5";
  // And it is slid out where the players see it, not freed where it stood: a tower that has
  // stood still since it was built knows its contacts all the same.
  const Vec3 lifted = chosen.get()->transform().position();
  while (chosen && !bc->falling && now() - start < 3) frames(1);
  ASSERT_TRUE(chosen);
  EXPECT_GT(glm::length(chosen.get()->transform().position() - lifted), 1.0f);
  while (gc()->computersTurn() && now() - start < 5) frames(1);
  EXPECT_FALSE(gc()->computersTurn());
  frames(2);
  EXPECT_FALSE(highlight().target()) << "gone once the computer has let go";
}

}  // namespace
}  // namespace tg
