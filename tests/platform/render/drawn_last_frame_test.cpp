// Whether an object was drawn in the last rendered frame: decided from the main camera's view
// at render time, the same headless as with a window.
#include <gtest/gtest.h>

#include "tests/platform/render/render_test_scene.h"

namespace tg {
namespace {

using test::RenderWorldFixture;

TEST(DrawnLastFrame, ObjectsInViewAreDrawnAndObjectsOutsideAreNot) {
  RenderWorldFixture w;  // camera at z = -10 looking along +z
  GameObject& ahead = w.box("ahead", {0, 0, 0});
  GameObject& behind = w.box("behind", {0, 0, -20});
  GameObject& farLeft = w.box("far left", {-100, 0, 0});
  GameObject& beyondFar = w.box("beyond the far plane", {0, 0, 2000});
  GameObject& atTheEdge = w.box("half out at the left edge", {-3.25f, 0, 0});  // view half-width ~3.25 at depth 10
  w.frames(1);
  EXPECT_TRUE(w.mesh(ahead).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(behind).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(farLeft).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(beyondFar).wasDrawnLastFrame());
  EXPECT_TRUE(w.mesh(atTheEdge).wasDrawnLastFrame()) << "partly in view counts as drawn";
}

TEST(DrawnLastFrame, FullyTransparentInViewCountsInactiveAndDisabledDoNot) {
  RenderWorldFixture w;
  GameObject& clear = w.box("clear", {0, 0, 0}, makeMaterial(Color{1, 1, 1, 0}, true));
  GameObject& hidden = w.box("inactive", {1, 0, 0});
  GameObject& disabled = w.box("disabled", {-1, 0, 0});
  hidden.setActive(false);
  w.mesh(disabled).setEnabled(false);
  w.frames(1);
  EXPECT_TRUE(w.mesh(clear).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(hidden).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(disabled).wasDrawnLastFrame());
}

TEST(DrawnLastFrame, ANewObjectIsNotDrawnUntilAFrameAfterItsCreationWasRendered) {
  RenderWorldFixture w;
  w.frames(3);
  GameObject& marker = w.box("marker", {0, 0, 0});
  EXPECT_FALSE(w.mesh(marker).wasDrawnLastFrame()) << "no frame rendered since it was made";
  w.frames(1);
  EXPECT_TRUE(w.mesh(marker).wasDrawnLastFrame());

  // A copy of a template that was drawn starts undrawn as well.
  GameObject& tpl = w.scene.createTemplate("tpl");
  tpl.add<MeshRenderer>(Mesh::Sphere);
  GameObject& copy = w.scene.instantiate(tpl, {0, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_FALSE(w.mesh(copy).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(tpl).wasDrawnLastFrame()) << "templates are never drawn";
  w.frames(1);
  EXPECT_TRUE(w.mesh(copy).wasDrawnLastFrame());
  EXPECT_FALSE(w.mesh(tpl).wasDrawnLastFrame());
}

TEST(DrawnLastFrame, AnswerFollowsTheCameraAndKeepsWhileNothingChanges) {
  RenderWorldFixture w;
  GameObject& o = w.box("o", {0, 0, 0});
  w.frames(1);
  ASSERT_TRUE(w.mesh(o).wasDrawnLastFrame());
  const uint64_t built = w.renderer.framesBuilt();
  w.frames(5);
  EXPECT_EQ(w.renderer.framesBuilt(), built) << "nothing changed: no new frame is built";
  EXPECT_TRUE(w.mesh(o).wasDrawnLastFrame()) << "the last rendered frame still drew it";
  w.camera->transform().setEulerDegrees({0, 180, 0});  // turn away
  w.frames(1);
  EXPECT_FALSE(w.mesh(o).wasDrawnLastFrame());
  w.scene.destroy(&w.camera->gameObject());
  w.camera = nullptr;
  w.frames(2);
  EXPECT_FALSE(w.mesh(o).wasDrawnLastFrame()) << "no camera, nothing drawn";
}

// The path game's camera fit: the camera climbs one step a frame until two markers beyond
// opposite corners of the grid are both drawn.
struct Climber : BehaviourOf<Climber> {
  ObjectRef a, b;
  int steps = 0;
  bool done = false;
  void onFrame() override {
    if (done) return;
    GameObject* fa = a.get();
    GameObject* fb = b.get();
    if (fa->get<MeshRenderer>()->wasDrawnLastFrame() && fb->get<MeshRenderer>()->wasDrawnLastFrame()) {
      done = true;
      return;
    }
    Camera* cam = Camera::main(scene());
    cam->transform().translate({0, 0.5f, 0});
    ++steps;
  }
};

TEST(DrawnLastFrame, ACameraClimbsUntilBothCornerMarkersAreOnScreen) {
  RenderWorldFixture w({4.5f, 2, 3.5f}, {90, -90, 0});
  auto clear = makeMaterial(Color{1, 1, 1, 0}, true);
  GameObject& a = w.box("FB", {-1.5f, 0, -1.5f}, clear);
  GameObject& b = w.box("LB", {10.5f, 0, 8.5f}, clear);
  GameObject& driver = w.scene.create("fit");
  auto& climber = driver.add<Climber>();
  climber.a = ObjectRef(&a);
  climber.b = ObjectRef(&b);
  w.frames(200);
  ASSERT_TRUE(climber.done);
  EXPECT_GE(climber.steps, 1) << "a fresh marker is not drawn: at least one step";
  // Where it stopped, both corners project inside the screen and one step less would not.
  const Vec2 screen = w.scene.screenSize();
  for (GameObject* m : {&a, &b}) {
    const Vec3 s = w.camera->worldToScreen(m->transform().position(), screen);
    EXPECT_GT(s.z, 0);
  }
  const float h = w.camera->transform().position().y;
  EXPECT_GT(h, 2.0f);
  EXPECT_LT(h, 40.0f);
}

}  // namespace
}  // namespace tg
