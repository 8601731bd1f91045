// The interface in front of real colliders: a press on a hit-taking element never reaches
// the 3-D object behind it, while a full-screen game panel lets every press through.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/ui/ui_scene_fixture.h"

namespace tg::testing {
namespace {

struct BlockLog : BehaviourOf<BlockLog> {
  std::string* journal = nullptr;
  void onPress() override { *journal += "block:press "; }
  void onRelease() override { *journal += "block:release "; }
};

struct ShieldScene : UiSceneFixture {
  std::string journal;
  Vec2 blockOnScreen{0, 0};
  Button* pause = nullptr;

  void build() {
    GameObject& cam = scene.create("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    Camera& camera = cam.add<Camera>();
    GameObject& block = scene.create("block");
    block.transform().setLocalScale({3, 3, 3});
    block.add<BoxCollider>();
    RigidBodySettings still;
    still.useGravity = false;
    block.add<RigidBody>(still);
    block.add<BlockLog>().journal = &journal;
    const Vec3 p = camera.worldToScreen({0, 0, 0}, scene.screenSize());
    blockOnScreen = {p.x, p.y};

    fullScreenPanel("panelJuego");  // the game screen: covers everything, takes no hits
    // A button over the block's centre, in reference pixels (the screen is 1080 x 1920).
    pause = &button("pause", blockOnScreen, {120, 120});
    pause->onClick = [this] { journal += "pause:click "; };
    start();
  }
};

TEST_F(ShieldScene, APressOnAButtonDoesNotReachTheBlockBehindIt) {
  build();
  script.tap(0.1, blockOnScreen, 1, 0.2);
  runSeconds(0.5);
  EXPECT_EQ(journal, "pause:click ");
}

TEST_F(ShieldScene, TheBlockAroundTheButtonAndBelowThePanelStillTakesPresses) {
  build();
  script.tap(0.1, blockOnScreen + Vec2(100, 0), 1, 0.2);
  runSeconds(0.5);
  EXPECT_EQ(journal, "block:press block:release ");
}

TEST_F(ShieldScene, APressThatStartsOnTheButtonStaysWithTheInterface) {
  build();
  // Down on the button, dragged onto the block and lifted there: neither click nor press.
  script.swipe(0.1, blockOnScreen, blockOnScreen + Vec2(100, 0), 0.3);
  // Then a fresh press on the block works again.
  script.tap(0.8, blockOnScreen + Vec2(100, 0));
  runSeconds(1.2);
  EXPECT_EQ(journal, "block:press block:release ");
}

TEST_F(ShieldScene, AHiddenButtonShieldsNothing) {
  build();
  pause->gameObject().setActive(false);
  script.tap(0.1, blockOnScreen);
  runSeconds(0.4);
  EXPECT_EQ(journal, "block:press block:release ");
}

}  // namespace
}  // namespace tg::testing
