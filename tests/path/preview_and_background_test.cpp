// Preview mode, where the walk is shown step by step and the acceptance loop waits for each
// run; the camera markers' places; the background gradient following its colours.
#include "path/background_controller.h"
#include "platform/core/camera.h"
#include "tests/path/path_scene_fixture.h"
#include "platform/render/background_image.h"
#include "platform/render/mesh_renderer.h"

namespace tg::testing {
namespace {

using PathPreview = PathScene;

TEST_F(PathPreview, TheAcceptanceLoopMeasuresOnlyFinishedPreviewRuns) {
  start([](mapGenerator& g, controls&) {
    g.Simulation = true;
    g.SimulationDelay = 0.02f;
  });
  ASSERT_TRUE(gen->generating()) << "the walk shows step by step";
  const Vec3 startBall = ball();
  int framesTaken = 0;
  bool ballMoved = false;
  for (; framesTaken < 20000 && gen->generating(); ++framesTaken) {
    frames(1);
    ballMoved = ballMoved || ball() != startBall;
    ASSERT_LE(gen->generationRuns(), 20);
  }
  ASSERT_FALSE(gen->generating());
  EXPECT_TRUE(ballMoved) << "the ball follows the walker";
  EXPECT_GT(framesTaken, 10);
  if (gen->generationRuns() < 20) {
    EXPECT_GE(gen->allPos.pathSharePercent(), gen->minimalSizeMap);
  }
  EXPECT_EQ(ball(), (Vec3{1, 0, 1}));
  EXPECT_EQ(tiles(), gen->allPos.pathCount() - 1) << "one tile a path cell, from the accepted run only";
  EXPECT_TRUE(ctl->canMove);
  // A retry while a preview runs is ignored; a new level stops it.
  inFrame([this] { gen->GoToNextLevel(); });
  ASSERT_TRUE(gen->generating());
  inFrame([this] { gen->RepeatLevel(); });
  EXPECT_TRUE(gen->generating());
  inFrame([this] { gen->GoToNextLevel(); });
  EXPECT_EQ(stored(keys::kLevel), 3);
}

TEST_F(PathPreview, MarkersStandBeyondTheCornersAndTheCameraOverTheCentre) {
  start();
  frames(2);
  std::vector<Vec3> markers;
  for (GameObject* m : scene->findAllByTag("transpHelper")) markers.push_back(m->transform().position());
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0], (Vec3{-1.5f, 0, -1.5f}));
  EXPECT_EQ(markers[1], (Vec3{10.5f, 0, 8.5f}));
  const Vec3 cam = Camera::main(*scene)->transform().position();
  EXPECT_FLOAT_EQ(cam.x, 4.5f);
  EXPECT_FLOAT_EQ(cam.z, 3.5f);
}

TEST_F(PathPreview, TheBackgroundFollowsItsColoursAtTheNextPhysicsStep) {
  start();
  backgroundController* bg = scene->findByName("Background")->get<backgroundController>();
  ASSERT_TRUE(bg && bg->backgroundTexture);
  frames(3);  // the first physics step applies the colours once more (the previous ones start at zero)
  const uint64_t version = bg->backgroundTexture->version;
  frames(3);
  EXPECT_EQ(bg->backgroundTexture->version, version) << "the same colours: nothing written";
  bg->colorUp = Color{1, 0, 0, 1};
  frames(2);
  EXPECT_GT(bg->backgroundTexture->version, version);
  const uint8_t* top = &bg->backgroundTexture->rgba[0];  // row 0 is the upper texel
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[1], 0);
  EXPECT_EQ(scene->findByName("Background")->get<BackgroundImage>()->picture(), bg->backgroundTexture);
}


TEST_F(PathPreview, AWindowOfAnotherShapeIsFittedAgain) {
  start();
  Camera* cam = Camera::main(*scene);
  frames(240);
  const float tall = cam->transform().position().y;
  scene->setScreenSize(1920, 1080);
  frames(240);
  const float wide = cam->transform().position().y;
  EXPECT_LT(wide, tall - 2) << "a wide window shows the grid's length from lower down";
  for (GameObject* m : scene->findAllByTag("transpHelper")) EXPECT_TRUE(m->get<MeshRenderer>()->wasDrawnLastFrame());
  scene->setScreenSize(1080, 1920);
  frames(240);
  EXPECT_NEAR(cam->transform().position().y, tall, 0.5f);
}

}  // namespace
}  // namespace tg::testing
