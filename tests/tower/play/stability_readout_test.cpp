// The stability measures read every frame are kept between frames while nothing moves; in a
// real match, whatever the hand and the physics do, each frame's reading equals the speeds
// summed afresh.
#include "platform/physics/rigid_body.h"
#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

class StabilityReadout : public TowerPlay {
 protected:
  struct Reading {
    float sum = 0;
    int counted = 0;
  };
  // The resting blocks' speeds summed from scratch, in the tower's order.
  Reading fresh() {
    Reading r;
    for (const ObjectRef& ref : gc()->allBlocks) {
      const GameObject* o = ref.get();
      const blockController* bc = o ? o->get<blockController>() : nullptr;
      const RigidBody* body = o ? o->get<RigidBody>() : nullptr;
      if (!bc || !body || bc->falling || bc->pickedUp || bc->fallingWrong) continue;
      r.sum += glm::length(body->velocity());
      ++r.counted;
    }
    return r;
  }
  // From now on, every frame compares the readings at the moment the frame is drawn.
  void watch() {
    loop_->phaseObserver = [this](FramePhase p) {
      if (p != FramePhase::Render) return;
      const Reading want = fresh();
      const float avg = want.counted == 0 ? 0 : want.sum / float(want.counted);
      ++watched_;
      if (gc()->currentInstability() != want.sum || gc()->currentInstabilityAvg() != avg) ++stale_;
      largest_ = std::max(largest_, want.sum);
    };
  }
  int watched_ = 0;
  int stale_ = 0;
  float largest_ = 0;
};

TEST_F(StabilityReadout, EveryFrameOfADragAndTheSettlingAfterItReadsTheSpeedsOfThatFrame) {
  open();
  startMatch();
  seconds(4);  // the tower falls asleep
  watch();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  pressAndDrag(*block, 1.2f, 0.7, 1.0, 0.2);
  seconds(4);  // let go: the tower settles and sleeps again
  EXPECT_GT(watched_, 300);
  EXPECT_GT(largest_, 0.0f) << "the drag moved the tower, so the readings had something to follow";
  EXPECT_EQ(stale_, 0) << "frames whose reading was kept from an earlier frame";
}

TEST_F(StabilityReadout, ASpeedSetABlockTakenOutOrGoneBetweenTwoReadingsShowsAtTheNext) {
  open();
  startMatch();
  seconds(4);
  const float before = gc()->currentInstability();
  GameObject* block = pullableBlock();
  ASSERT_TRUE(block);
  block->get<RigidBody>()->setVelocity({0, 2, 0});
  EXPECT_FLOAT_EQ(gc()->currentInstability(), before + 2) << "a speed set from game code";
  block->get<blockController>()->pickedUp = true;
  EXPECT_FLOAT_EQ(gc()->currentInstability(), before) << "a block that no longer counts";
  block->get<blockController>()->pickedUp = false;
  gc()->allBlocks.pop_back();
  EXPECT_EQ(gc()->currentInstability(), fresh().sum) << "a shorter list";
  block->get<RigidBody>()->setVelocity({0, 0, 0});
  const float still = gc()->currentInstability();
  GameObject* moving = gc()->allBlocks.front().get();
  moving->get<RigidBody>()->setVelocity({1, 0, 0});
  ASSERT_FLOAT_EQ(gc()->currentInstability(), still + 1);
  scene().destroy(moving);
  scene().destroyPending();
  EXPECT_FLOAT_EQ(gc()->currentInstability(), still) << "a block gone, still on the list";
  EXPECT_EQ(gc()->currentInstability(), fresh().sum);
}

}  // namespace
}  // namespace tg
