// Press, drag and release on colliders from scripted touches and mouse through the real
// frame loop and ray casts.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/physics/collider_pointer_system.h"
#include "tests/platform/physics/physics_test_scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg::testing {
namespace {

// Drives pointer input through scripted events and checks which block hears about it. Each test
// queues touches or mouse events at screen points projected from the blocks, runs frames past the
// last event, then reads the journal that both blocks' logs write to. As the journal is shared,
// one string comparison checks the receiver, the order and the absence of extra calls.
class PointerLog : public BehaviourOf<PointerLog> {
 public:
  int presses = 0, drags = 0, releases = 0;
  std::string* journal = nullptr;
  void onPress() override {
    ++presses;
    note("press");
  }
  // Counts every call but journals only the first, so the expected string doesn't depend on how
  // many frames a hold lasts.
  void onDrag() override {
    if (drags++ == 0) note("drag");
  }
  void onRelease() override {
    ++releases;
    note("release");
  }

 private:
  void note(const char* what) {
    if (journal) *journal += gameObject().name() + ":" + what + " ";
  }
};

class PointerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& cam = t.scene().create("Camera");
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.add<Camera>();
    RigidBodySettings still;
    // Without gravity the blocks stay put, so screen points computed before the run still hit them
    // later.
    still.useGravity = false;
    left = &t.box("Left", {-2, 0, 0}, {1, 1, 1}, still);
    right = &t.box("Right", {2, 0, 0}, {1, 1, 1}, still);
    leftLog = &left->add<PointerLog>();
    rightLog = &right->add<PointerLog>();
    leftLog->journal = rightLog->journal = &journal;
  }
  Vec2 screenOf(GameObject* o) {
    const Vec3 p = camera->worldToScreen(o->transform().position(), t.scene().screenSize());
    return {p.x, p.y};
  }
  PhysicsTestScene t;
  Camera* camera = nullptr;
  GameObject *left = nullptr, *right = nullptr;
  PointerLog *leftLog = nullptr, *rightLog = nullptr;
  std::string journal;
};

TEST_F(PointerScene, PressDragReleaseReachThePressedObjectEvenWhenReleasedOffIt) {
  // Finger down on Left, dragged over Right and beyond, lifted there.
  t.input().swipe(0.1, screenOf(left), screenOf(right) + Vec2(300, 0), 0.5, 10);
  t.seconds(1);
  EXPECT_EQ(journal, "Left:press Left:drag Left:release ");
  EXPECT_EQ(leftLog->presses, 1);
  // Half a second at 60 frames per second is about 30 drags; 25 leaves slack at both ends.
  EXPECT_GE(leftLog->drags, 25);  // every frame of the half-second hold
  EXPECT_EQ(rightLog->presses + rightLog->drags + rightLog->releases, 0);
}

TEST_F(PointerScene, MouseActsWhereThereIsNoTouchAndAQuickTapStillReleases) {
  // 0.001 s is far shorter than a frame of 1/60 s, so no frame passes with the button held and no
  // drag is journalled.
  t.input().tap(0.1, screenOf(right), Input::kMouseFingerId, 0.001);  // down and up in one frame
  t.seconds(0.5);
  EXPECT_EQ(journal, "Right:press Right:release ");
}

TEST_F(PointerScene, OnlyTheFirstTouchActs) {
  InputEvent down;
  down.kind = InputEvent::Kind::FingerDown;
  down.id = 1;
  down.position = screenOf(left);
  t.input().at(0.1, down);
  // The first finger is never lifted, so it is still down when the second arrives.
  down.id = 2;
  down.position = screenOf(right);
  t.input().at(0.2, down);
  t.seconds(0.5);
  EXPECT_EQ(leftLog->presses, 1);
  EXPECT_EQ(rightLog->presses, 0) << "a second finger does not press";
}

TEST_F(PointerScene, PressOnUserInterfaceAndPressOnNothingReachNoCollider) {
  t.start();
  t.scene().pointerRouting().pressOnUserInterface = true;  // the interface took this press
  t.input().tap(0.1, screenOf(left), 1, 0.2);
  t.seconds(0.5);
  EXPECT_EQ(journal, "");
  t.scene().pointerRouting().pressOnUserInterface = false;
  // Down on empty space, then moved over a block: no press.
  t.input().swipe(0.6, screenOf(left) + Vec2(0, 400), screenOf(left), 0.2);
  t.seconds(0.5);
  EXPECT_EQ(journal, "");
  EXPECT_EQ(t.scene().findSystem<ColliderPointerSystem>()->pressedObject(), nullptr);
}

TEST_F(PointerScene, AButtonOverABlockTakesThePressAndTheBlockBesideItStillGetsItsOwn) {
  // A button over the left block's place on the screen, as a panel's button over the tower.
  GameObject& button = t.scene().create("Button");
  // The width ratio scales both x and y.
  const float toReference = kReferenceResolution.x / t.scene().screenSize().x;
  const Vec2 leftAt = screenOf(left) * toReference;
  button.add<RectTransform>().at({0, 0}, leftAt, {200, 200});
  int clicks = 0;
  button.add<Button>().onClick = [&] { ++clicks; };
  t.input().tap(0.1, screenOf(left), 1, 0.2);
  t.input().tap(0.6, screenOf(right), 1, 0.2);
  t.seconds(1.2);
  EXPECT_EQ(clicks, 1);
  // The tap on Right is held for 0.2 s, about 12 frames, so a drag is reported though the finger
  // never moves.
  EXPECT_EQ(journal, "Right:press Right:drag Right:release ") << "nothing reached the block under the button";
}

TEST_F(PointerScene, DestroyingThePressedObjectEndsThePressQuietly) {
  t.input().swipe(0.1, screenOf(left), screenOf(left) + Vec2(50, 0), 0.5);
  t.seconds(0.3);
  // Must be read before the destroy below, as leftLog belongs to the destroyed object; without a
  // press the rest would prove nothing.
  ASSERT_EQ(leftLog->presses, 1);
  t.scene().destroy(left);
  // The swipe lasts from 0.1 to 0.6 s, so the block goes mid-press and this run to 0.9 s covers
  // the lift.
  t.seconds(0.6);
  EXPECT_EQ(rightLog->presses + rightLog->releases, 0);
  EXPECT_EQ(t.scene().findSystem<ColliderPointerSystem>()->pressedObject(), nullptr);
}

}  // namespace
}  // namespace tg::testing
