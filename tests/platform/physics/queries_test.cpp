// Sphere overlap and ray queries against real colliders.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/camera.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace tg::testing {
namespace {

// Sets out boxes, a ball or a camera in a fresh scene for each test, then asks the world which
// colliders a sphere or a ray reaches. Colliders are switched off or moved with no time passing
// before the next query, so answers must follow the present state. This helper sorts the names of
// an overlap result, so the order in which the world reports objects does not matter.
std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (GameObject* o : objects) out.push_back(o->name());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PhysicsQueries, OverlapSphereFindsExactlyTheCollidersReachingIntoIt) {
  PhysicsTestScene t;
  RigidBodySettings still;
  still.useGravity = false;
  // Sphere of radius 2 around the origin.
  t.box("Inside", {0.5f, 0, 0}, {1, 1, 1}, still);
  t.box("FaceTouching", {2.4f, 0, 0}, {1, 1, 1}, still);        // near face at 1.9
  t.box("JustOutside", {2.6f, 0, 0}, {1, 1, 1}, still);         // near face at 2.1
  t.box("LongReachingIn", {0, 0, 3.2f}, {1, 1, 3}, still);      // stretched by its scale to 1.7
  t.box("CornerNear", {1.6f, 1.6f, 0}, {1, 1, 1}, still);       // nearest corner at 1.56
  t.box("CornerFar", {1.9f, 1.9f, 0}, {1, 1, 1}, still);        // nearest corner at 1.98
  t.box("Diagonal", {2.2f, 2.2f, 0}, {1, 1, 1}, still);         // nearest corner at 2.40
  GameObject& turned = t.box("TurnedCornerIn", {0, -2.6f, 0}, {1, 1, 1}, still);
  turned.transform().setEulerDegrees({0, 0, 45});               // corner down to -1.89
  GameObject& ball = t.scene().create("Ball");
  ball.transform().setPosition({-2.3f, 0, 0});                  // radius 0.5 reaches to -1.8
  ball.add<SphereCollider>();
  GameObject& off = t.box("Disabled", {0, 0.5f, 0.5f}, {1, 1, 1}, still);
  t.seconds(0.1);
  // Centred only 0.71 from the origin, this box is well inside the sphere, so nothing but its
  // disabled collider can keep it out of the result.
  off.get<BoxCollider>()->setEnabled(false);
  GameObject& hidden = t.box("Inactive", {0, 0, -0.5f}, {1, 1, 1}, still);
  hidden.setActive(false);

  // Exact equality also catches an object reported twice; new names must be added in alphabetical
  // order.
  EXPECT_EQ(names(t.world().overlapSphereObjects({0, 0, 0}, 2)),
            (std::vector<std::string>{"Ball", "CornerFar", "CornerNear", "FaceTouching", "Inside",
                                      "LongReachingIn", "TurnedCornerIn"}));
  EXPECT_TRUE(t.world().overlapSphere({0, 0, 0}, -1).empty());
}

TEST(PhysicsQueries, RayHitsTheFirstEnabledCollider) {
  PhysicsTestScene t;
  t.ground();
  RigidBodySettings still;
  still.useGravity = false;
  GameObject& near = t.box("Near", {0, 1, 3}, {1, 1, 1}, still);
  t.box("Far", {0, 1, 6}, {1, 1, 1}, still);
  t.seconds(0.1);
  // Near is centred at z 3 with half depth 0.5, so the ray meets it at 2.5, on the face whose
  // normal points back along -z.
  auto hit = t.world().raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &near);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  near.get<BoxCollider>()->setEnabled(false);
  hit = t.world().raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Far");
  // Near is still disabled and Far's front face is at 5.5, beyond the limit of 3.
  EXPECT_FALSE(t.world().raycast({0, 1, 0}, {0, 0, 1}, 3));
  EXPECT_FALSE(t.world().raycast({0, 1, 0}, {0, 0, 0})) << "no direction, no hit";
  hit = t.world().raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Ground");
}

TEST(PhysicsQueries, ScreenRayFromTheMainCameraSeesWhatIsUnderThePoint) {
  PhysicsTestScene t;
  GameObject& cam = t.scene().create("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.add<Camera>();
  RigidBodySettings still;
  still.useGravity = false;
  GameObject& left = t.box("Left", {-2, 0, 0}, {1, 1, 1}, still);
  t.box("Right", {2, 0, 0}, {1, 1, 1}, still);
  t.start();
  const Vec2 screen = t.scene().screenSize();
  // The block's centre is projected to a screen point and sent back as a ray, so the two
  // conversions must undo each other.
  const Vec3 p = cam.get<Camera>()->worldToScreen(left.transform().position(), screen);
  auto hit = t.world().raycastFromScreen({p.x, p.y});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &left);
  // Moved this frame, before any physics tick: the ray sees the new place.
  left.transform().setPosition({-2, 3, 0});
  EXPECT_FALSE(t.world().raycastFromScreen({p.x, p.y}));
  // The middle of the screen looks along x 0, through the gap beside Right, which begins at x 1.5.
  EXPECT_FALSE(t.world().raycastFromScreen({screen.x * 0.5f, screen.y * 0.5f}));
}

}  // namespace
}  // namespace tg::testing
