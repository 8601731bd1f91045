// The camera rig on the real tower: the target height as a fraction of the tower's span, the
// stepwise zoom, the orbit about the tower's axis, the height following during play.
#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

using CameraRig = TowerPlay;

// Compares block centres, not their undersides, and counts falling blocks too. With no blocks it
// returns the starting value 1e9, so call it only once the tower stands.
float lowestY(gameController& g) {
  float y = 1e9f;
  for (const ObjectRef& r : g.allBlocks) y = std::min(y, r->transform().position().y);
  return y;
}
// The mirror of lowestY, starting from -1e9. A block in the air would raise this result, which is
// why the falling block test takes its own maximum.
float highestY(gameController& g) {
  float y = -1e9f;
  for (const ObjectRef& r : g.allBlocks) y = std::max(y, r->transform().position().y);
  return y;
}

// percentHeight runs downwards: 0 gives the highest block, 1 the lowest and 0.5 the midpoint. The
// values -2 and 3 lie outside the range and must give the same targets as 0 and 1.
TEST_F(CameraRig, TheTargetIsAFractionOfTheTowersSpanAboveItsBlocks) {
  open();
  gameController& g = *gc();
  // heightOffset is added to both ends, so it shifts the span without stretching it.
  const float low = lowestY(g) + rig()->heightOffset, high = highestY(g) + rig()->heightOffset;
  for (const auto& [percent, expected] : {std::pair{1.0f, low}, std::pair{0.0f, high}, std::pair{0.5f, (low + high) / 2},
                                          std::pair{-2.0f, high}, std::pair{3.0f, low}}) {
    rig()->percentHeight = percent;
    frames(1);
    EXPECT_NEAR(rig()->targetHeight(), expected, 1e-4) << "percentHeight " << percent;
  }
}

// The block is marked as falling by hand and lifted 20 units. If it still counted, the target at
// percentHeight 0 would rise with it instead of staying at the highest of the other blocks.
TEST_F(CameraRig, AFallingBlockIsLeftOutOfTheSpan) {
  open();
  gameController& g = *gc();
  GameObject* top = g.allBlocks.back().get();
  top->get<blockController>()->falling = true;
  top->transform().setPosition(top->transform().position() + Vec3{0, 20, 0});  // thrown high
  rig()->percentHeight = 0;
  frames(1);
  float high = -1e9f;
  for (const ObjectRef& r : g.allBlocks)
    if (r.get() != top) high = std::max(high, r->transform().position().y);
  EXPECT_NEAR(rig()->targetHeight(), high + rig()->heightOffset, 1e-4);
}

TEST_F(CameraRig, ZoomStepsWithinFiftyAndSeventyFive) {
  open();
  camera()->setFieldOfView(60);
  // With this bound in force, 60 - 30 = 30 would be allowed; the expected 50 shows that Zoom
  // ignores it.
  rig()->minFov = 10;  // Zoom keeps its own bounds
  rig()->Zoom(-30);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 50);
  rig()->Zoom(40);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 75);
  // Steps count from the stopped value: 50 + 40 is held at 75, and 75 - 5 gives 70, not 85.
  rig()->Zoom(-5);
  EXPECT_FLOAT_EQ(camera()->fieldOfViewDegrees, 70);
}

TEST_F(CameraRig, AnOrbitTurnsAboutTheAxisLookingDownFifteenDegreesAndStopsAtZero) {
  open();
  startMatch();
  const Vec3 pivot = rig()->rotationPivot->transform().position();
  // Height is left out because the camera also moves up or down towards its target during play,
  // which would change a full distance to the pivot.
  const auto horizontalDistance = [&] {
    const Vec3 d = camera()->transform().position() - pivot;
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  const float before = horizontalDistance();
  rig()->setCurrentOrbit(20);
  frames(1);
  rig()->SetOrbitSpeed(0);
  frames(1);
  const Vec3 placed = camera()->transform().position();
  EXPECT_NEAR(camera()->transform().eulerDegrees().x, 15, 1e-3);
  EXPECT_NEAR(horizontalDistance(), before, 1e-3);
  frames(5);
  // This compares the whole position, so the tolerance must also cover any height the camera still
  // gains or loses in those five frames.
  EXPECT_NEAR(glm::length(camera()->transform().position() - placed), 0, 0.05f) << "no orbit once the speed is 0";
}

// Each frame may neither pass the target nor drop below the frame before, so the camera has to
// start at or below the top block's target. After 120 frames it must be within 0.01 of it.
TEST_F(CameraRig, DuringPlayTheCameraApproachesTheTargetWithoutOvershooting) {
  open();
  startMatch();
  rig()->percentHeight = 0;
  frames(1);
  const float target = rig()->targetHeight();
  float last = camera()->transform().position().y;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float y = camera()->transform().position().y;
    EXPECT_LE(y, target + 1e-4f);
    EXPECT_GE(y, last - 1e-4f);
    last = y;
  }
  EXPECT_NEAR(last, target, 0.01f);
}

// Behind the setup screen the camera rests at one place, however it was moved there: by a
// hand in the middle of the wait, through a parent, or by the match before it.
TEST_F(CameraRig, BehindTheSetupScreenTheCameraReturnsToItsRestEveryFrame) {
  open();
  Transform& cam = camera()->transform();
  auto atRest = [&] {
    return glm::length(cam.position() - gameController::restingCameraPosition()) < 1e-4f &&
           glm::length(cam.eulerDegrees() - gameController::restingCameraEulerDegrees()) < 1e-3f;
  };
  frames(30);
  ASSERT_TRUE(atRest());
  cam.setPosition({4, 9, 4});
  cam.setEulerDegrees({40, 10, 0});
  frames(1);
  EXPECT_TRUE(atRest()) << "moved between frames";
  GameObject& holder = scene().create("Holder");
  cam.setParent(&holder);
  frames(1);
  // The holder moves only after a frame with the camera attached, so the camera is carried 5 units
  // up from its rest and has to be put back in world space.
  holder.transform().setPosition({0, 5, 0});
  frames(1);
  EXPECT_TRUE(atRest()) << "moved with its parent";
  cam.setParent(nullptr);
  startMatch();
  seconds(2);
  // Without this check the last one could pass merely because the camera had never left its rest.
  ASSERT_FALSE(atRest()) << "the match moves it";
  pressKey(Key::Escape);  // options
  tap("Quit to setup");
  frames(5);
  ASSERT_TRUE(shown("panelConfig"));
  EXPECT_TRUE(atRest()) << "back at setup";
}

}  // namespace
}  // namespace tg
