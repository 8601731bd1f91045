// Contact begin and end reports from the real world step: one per pair, every begin
// matched by one end whatever ends the contact.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

TEST(PhysicsContacts, BoxDroppedOnGroundBeginsOnceAndEndsOnceWhenLifted) {
  PhysicsTestScene t;
  GameObject& ground = t.ground();
  auto groundCount = ground.add<ContactCounter>().tally;
  GameObject& box = t.box("Box", {0, 2, 0});
  auto count = box.add<ContactCounter>().tally;
  t.seconds(2);
  EXPECT_EQ(count->beginsWith["Ground"], 1);
  EXPECT_EQ(groundCount->beginsWith["Box"], 1);
  EXPECT_EQ(count->ends, 0);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

  box.get<RigidBody>()->setVelocity({0, 8, 0});
  t.seconds(0.3);
  EXPECT_EQ(count->endsWith["Ground"], 1);
  EXPECT_EQ(groundCount->endsWith["Box"], 1);
  t.seconds(2);  // lands again: a second contact, a second begin
  EXPECT_EQ(count->begins, 2);
  EXPECT_EQ(count->lowest, 0);
}

TEST(PhysicsContacts, DisabledColliderEndsItsContactsAndFallsThroughTheGround) {
  PhysicsTestScene t;
  auto groundCount = t.ground().add<ContactCounter>().tally;
  GameObject& box = t.box("Box", {0, 0.5f, 0});
  GameObject& onTop = t.box("OnTop", {0, 1.5f, 0});
  auto count = box.add<ContactCounter>().tally;
  auto topCount = onTop.add<ContactCounter>().tally;
  t.seconds(1);
  ASSERT_EQ(count->open, 2);  // the ground and the box on top
  ASSERT_TRUE(box.get<RigidBody>()->isSleeping());

  box.get<BoxCollider>()->setEnabled(false);
  t.frames(2);  // at least one physics tick
  EXPECT_EQ(count->open, 0);
  EXPECT_EQ(count->ends, 2);
  EXPECT_EQ(groundCount->open, 0);
  EXPECT_EQ(topCount->endsWith["Box"], 1);
  t.seconds(1);
  EXPECT_LT(box.transform().position().y, -2.0f) << "a disabled collider touches nothing";
  // The box on top lost its support, woke and came down onto the ground.
  EXPECT_NEAR(onTop.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(topCount->beginsWith["Ground"], 1);
  EXPECT_EQ(count->begins, 2) << "no new contact while disabled";
}

// Every way a contact can end reports the end to both sides, once.
TEST(PhysicsContacts, EveryBeginIsMatchedByOneEnd) {
  enum class Ending { Destroy, DestroyOther, Deactivate, DeactivateParent, Disable, Teleport };
  for (Ending ending : {Ending::Destroy, Ending::DestroyOther, Ending::Deactivate, Ending::DeactivateParent,
                        Ending::Disable, Ending::Teleport}) {
    SCOPED_TRACE(int(ending));
    PhysicsTestScene t;
    GameObject& ground = t.ground();
    std::shared_ptr<ContactTally> groundCount = ground.add<ContactCounter>().tally;
    GameObject& holder = t.scene().create("Holder");
    GameObject& box = t.box("Box", {0, 0.5f, 0});
    box.transform().setParent(&holder);
    std::shared_ptr<ContactTally> count = box.add<ContactCounter>().tally;
    t.seconds(0.5);
    ASSERT_EQ(count->open, 1);
    ASSERT_EQ(groundCount->open, 1);
    switch (ending) {
      case Ending::Destroy: t.scene().destroy(&box); break;
      case Ending::DestroyOther: t.scene().destroy(&ground); break;
      case Ending::Deactivate: box.setActive(false); break;
      case Ending::DeactivateParent: holder.setActive(false); break;
      case Ending::Disable: box.get<BoxCollider>()->setEnabled(false); break;
      case Ending::Teleport: box.transform().setPosition({0, 20, 0}); break;
    }
    t.frames(2);
    EXPECT_EQ(count->begins, 1);
    EXPECT_EQ(count->ends, 1);
    EXPECT_EQ(groundCount->begins, 1);
    EXPECT_EQ(groundCount->ends, 1);
    EXPECT_EQ(count->lowest, 0);
    EXPECT_EQ(groundCount->lowest, 0);
    if (ending == Ending::Deactivate || ending == Ending::DeactivateParent) {
      // Back again: a new contact begins.
      box.setActive(true);
      holder.setActive(true);
      t.frames(2);
      EXPECT_EQ(count->begins, 2);
      EXPECT_EQ(groundCount->begins, 2);
    }
  }
}

// A tile that removes itself when the ball touches it, as the path game's colour tiles do.
class SelfRemovingTile : public BehaviourOf<SelfRemovingTile> {
 public:
  int begins = 0;
  void onContactBegin(GameObject& other) override {
    if (other.tag() != "Player") return;
    ++begins;
    scene().destroy(&gameObject());
  }
};

TEST(PhysicsContacts, KinematicBallSlidByPlacementBeginsOnceWithEveryTileItPasses) {
  PhysicsTestScene t;
  std::vector<SelfRemovingTile*> tiles;
    for (int x = 1; x <= 6; ++x) {
    // Tiles lie flush with each other, their tops under the ball's lowest point.
    GameObject& tile = t.scene().create("Tile" + std::to_string(x));
    tile.transform().setPosition({float(x), -1.0f, 0});
    tile.add<BoxCollider>();
    tiles.push_back(&tile.add<SelfRemovingTile>());
  }
  GameObject& wall = t.scene().create("Wall");  // a static neighbour the ball only passes by
  wall.transform().setPosition({3, 0, 1.5f});
  wall.add<BoxCollider>();
  GameObject& ball = t.scene().create("Ball");
  ball.setTag("Player");
  ball.transform().setPosition({0, 0, 0});
  ball.add<SphereCollider>();
  RigidBodySettings kinematic;
  kinematic.kinematic = true;
  ball.add<RigidBody>(kinematic);
  auto ballCount = ball.add<ContactCounter>().tally;
  t.start();
  for (int i = 0; i < 180; ++i) {
    const Vec3 p = ball.transform().position();
    ball.transform().setPosition({std::min(p.x + 2.0f / 60.0f, 6.0f), 0, 0});  // 2 units per second
    t.frames(1);
  }
  int alive = 0;
  for (int x = 1; x <= 6; ++x) alive += t.scene().findByName("Tile" + std::to_string(x)) != nullptr;
  EXPECT_EQ(alive, 0) << "every tile the ball passed saw it";
  EXPECT_EQ(ballCount->begins, 6);
  EXPECT_EQ(ballCount->ends, 6) << "a destroyed tile ends its contact";
  EXPECT_EQ(ballCount->beginsWith.count("Wall"), 0u);
  EXPECT_EQ(ball.transform().position().y, 0.0f) << "a kinematic body is not moved by physics";
}

TEST(PhysicsContacts, ContactsBetweenTwoStaticCollidersAreNotReported) {
  PhysicsTestScene t;
  auto a = t.ground().add<ContactCounter>().tally;
  GameObject& block = t.scene().create("Static");
  block.transform().setPosition({0, 0.5f, 0});
  block.add<BoxCollider>();
  auto b = block.add<ContactCounter>().tally;
  t.seconds(0.5);
  EXPECT_EQ(a->begins + b->begins, 0);
}

}  // namespace
}  // namespace tg::testing
