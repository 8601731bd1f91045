// Trails, particle bursts, the background gradient, and the rule that a frame is only built
// when something visible changed.
#include <gtest/gtest.h>

#include "platform/render/background_image.h"
#include "platform/render/particle_burst.h"
#include "platform/render/trail_renderer.h"
#include "tests/platform/render/render_test_scene.h"

namespace tg {
namespace {

using test::RenderWorldFixture;

// Drives trails, bursts, background pictures and plain objects through the fixture, then reads the
// effect vertices of the last frame and the count of frames built. Mover supplies steady motion:
// it shifts its object by velocity times the frame's time, so the distance does not depend on the
// frame rate. The idle checks share one pattern: let the scene settle, note the count, act, run
// frames and compare the counts.
struct Mover : BehaviourOf<Mover> {
  Vec3 velocity{0, 0, 0};
  void onFrame() override { transform().translate(velocity * float(time().frameSeconds)); }
};

TEST(Trail, FollowsAMovingObjectThenRunsOutAndStopsCostingFrames) {
  RenderWorldFixture w;
  GameObject& ball = w.scene.create("ball");
  ball.add<MeshRenderer>(Mesh::Sphere);
  auto& trail = ball.add<TrailRenderer>();
  trail.timeSeconds = 0.5;
  trail.setStartColor(Color{1, 0.5f, 0, 1});
  trail.material().setColor(Color{1, 1, 1, 0.5f});
  auto& mover = ball.add<Mover>();
  mover.velocity = {3, 0, 0};
  w.frames(30);
  EXPECT_GE(trail.points().size(), 10u);
  const RenderFrame& f = w.renderer.lastFrame();
  // back() below needs at least one vertex.
  ASSERT_FALSE(f.effects.empty());
  // The newest end carries the start colour times the material colour.
  const EffectVertex& head = f.effects.back();
  // Start colour times material colour: (1, 0.5, 0, 1) times (1, 1, 1, 0.5) gives (1, 0.5, 0,
  // 0.5).
  EXPECT_NEAR(head.color.r, 1, 1e-3);
  EXPECT_NEAR(head.color.g, 0.5f, 0.05f);
  EXPECT_NEAR(head.color.a, 0.5f, 0.05f);

  mover.velocity = {0, 0, 0};
  w.frames(40);  // longer than the trail's time
  // A single point has no length to draw, so one may remain at the resting place.
  EXPECT_LE(trail.points().size(), 1u);
  const uint64_t built = w.renderer.framesBuilt();
  // Mover still translates by zero in each of these frames, so a move that changes nothing must
  // not ask for a frame either.
  w.frames(30);
  EXPECT_EQ(w.renderer.framesBuilt(), built) << "a trail at rest needs no frames";
}

TEST(ParticleBurst, ACopyBurstsInTheTemplatesStartColourFadesAndIsRemoved) {
  RenderWorldFixture w;
  GameObject& effect = w.scene.createTemplate("colorEffect");
  auto& tpl = effect.add<ParticleBurst>();
  tpl.lifetimeSeconds = 0.5;
  tpl.count = 10;
  tpl.setStartColor(Color{0.1f, 0.8f, 0.3f, 1});
  w.frames(1);
  GameObject& copy = w.scene.instantiate(effect, {0, 0, 0}, Quat(1, 0, 0, 0));
  // The copy removes itself later, when the plain reference would dangle; the ObjectRef can still
  // be asked and then gives null.
  const ObjectRef ref(&copy);
  w.frames(1);
  const RenderFrame& f = w.renderer.lastFrame();
  // Ten particles at six vertices each make 60.
  ASSERT_EQ(f.effects.size(), 10u * 6u);
  EXPECT_NEAR(f.effects[0].color.g, 0.8f, 1e-4);
  EXPECT_GT(f.effects[0].color.a, 0.9f);
  w.frames(15);
  ASSERT_FALSE(w.renderer.lastFrame().effects.empty());
  EXPECT_LT(w.renderer.lastFrame().effects[0].color.a, 0.6f) << "fading with age";
  // By now 1 + 15 + 30 = 46 frames have passed since the copy was placed, longer than its half
  // second.
  w.frames(30);
  EXPECT_TRUE(w.renderer.lastFrame().effects.empty());
  EXPECT_EQ(ref.get(), nullptr) << "the finished burst's object is gone";
  EXPECT_TRUE(effect.get<ParticleBurst>() != nullptr) << "the template stays";
}

TEST(BackgroundGradient, OneByTwoPictureWithBottomAndTopTexels) {
  Picture p = makeVerticalGradient(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
  ASSERT_EQ(p->width, 1);
  ASSERT_EQ(p->height, 2);
  EXPECT_TRUE(p->clampAndFilter);
  // Rows run from the top.
  EXPECT_EQ(p->rgba[0], 0);
  EXPECT_EQ(p->rgba[2], 255);
  EXPECT_EQ(p->rgba[4], 255);
  EXPECT_EQ(p->rgba[6], 0);
  const uint64_t v = p->version;
  // Green goes to the bottom, so byte 5 is 255. At the top 2.0 clamps to 255, -1.0 to 0, and 0.5 *
  // 255 = 127.5 rounds to 128. The picture is rewritten in place, and its version shows that it
  // changed.
  writeVerticalGradient(*p, Color{0, 1, 0, 1}, Color{2.0f, -1.0f, 0.5f, 1});  // out of range clamps
  EXPECT_GT(p->version, v);
  EXPECT_EQ(p->rgba[0], 255);
  EXPECT_EQ(p->rgba[1], 0);
  EXPECT_EQ(p->rgba[2], 128);
  EXPECT_EQ(p->rgba[5], 255);

  RenderWorldFixture w;
  GameObject& bg = w.scene.create("background");
  auto& img = bg.add<BackgroundImage>();
  img.setPicture(p);
  w.frames(1);
  EXPECT_EQ(w.renderer.lastFrame().backgroundImage, &img);
  const uint64_t built = w.renderer.framesBuilt();
  // The texels are the same as before; the call alone has to bring about the new frame.
  img.pictureChanged();
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1) << "new texels draw a new frame";
}

TEST(IdleFrames, RewritingTheSameValuesBuildsNoFrame) {
  RenderWorldFixture w;
  GameObject& o = w.box("o", {0, 0, 0}, makeMaterial(Color{0.3f, 0.3f, 0.3f, 1}));
  w.frames(2);
  const uint64_t built = w.renderer.framesBuilt();
  // Each setter is handed the value already held, so it must compare before it marks a change.
  for (int i = 0; i < 10; ++i) {
    o.transform().setPosition({0, 0, 0});
    o.transform().setEulerDegrees({0, 0, 0});
    o.get<MeshRenderer>()->sharedMaterial()->setColor(Color{0.3f, 0.3f, 0.3f, 1});
    o.get<MeshRenderer>()->setEnabled(true);
    w.camera->setFieldOfView(w.camera->fieldOfViewDegrees);
    w.frames(1);
  }
  EXPECT_EQ(w.renderer.framesBuilt(), built);
  // Even a hundredth of a unit counts as a change, which shows the still count above was not a
  // renderer that had stopped.
  o.transform().setPosition({0, 0.01f, 0});
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
}

TEST(IdleFrames, CameraFieldsWrittenDirectlyStillDrawANewFrame) {
  RenderWorldFixture w;
  w.box("o", {0, 0, 0});
  w.frames(2);
  const uint64_t built = w.renderer.framesBuilt();
  // No setter runs here, so the change must be noticed by comparing the camera's values with those
  // last drawn.
  w.camera->background = Color{1, 0, 0, 1};
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
  w.camera->farClip = 5;  // the box at depth 10 is now beyond the far plane
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 2);
  EXPECT_FALSE(w.scene.findByName("o")->get<MeshRenderer>()->wasDrawnLastFrame());
  w.frames(3);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 2) << "the same values again are no change";
}

}  // namespace
}  // namespace tg
