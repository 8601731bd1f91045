// What the frame carries for the look, the same headless as windowed: a scene's fog (and no
// fog without one, or with an empty range), the ground's share of the ambient light, every
// change to them drawn even when written straight into the fields, and particles laid out as
// sprites whose corners lie outside the round disc the window draws.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/directional_light.h"
#include "platform/render/distance_fog.h"
#include "platform/render/particle_burst.h"
#include "tests/platform/render/render_test_scene.h"

namespace tg {
namespace {

using test::RenderWorldFixture;

TEST(LookInTheFrame, FogComesFromTheSceneAndEveryChangeToItIsDrawn) {
  RenderWorldFixture w;
  w.box("block", {0, 0, 0});
  w.frames(1);
  EXPECT_FALSE(w.renderer.lastFrame().fog.enabled) << "no fog without a DistanceFog";

  GameObject& air = w.scene.create("Air");
  DistanceFog& fog = air.add<DistanceFog>();
  fog.startUnits = 30;
  fog.endUnits = 90;
  w.frames(1);
  const FrameFog& f = w.renderer.lastFrame().fog;
  EXPECT_TRUE(f.enabled);
  EXPECT_EQ(f.startUnits, 30);
  EXPECT_EQ(f.endUnits, 90);

  const uint64_t built = w.renderer.framesBuilt();
  w.frames(3);
  EXPECT_EQ(w.renderer.framesBuilt(), built) << "nothing changed, nothing drawn";
  fog.endUnits = 120;  // written straight into the field, no changed() call
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
  EXPECT_EQ(w.renderer.lastFrame().fog.endUnits, 120);

  fog.endUnits = 20;  // ends before it starts: no fog rather than a division by nothing
  w.frames(1);
  EXPECT_FALSE(w.renderer.lastFrame().fog.enabled);
  air.setActive(false);
  fog.endUnits = 200;
  w.frames(1);
  EXPECT_FALSE(w.renderer.lastFrame().fog.enabled) << "an inactive fog is none";
}

TEST(LookInTheFrame, TheGroundsAmbientLightIsCarriedAndItsChangeDrawn) {
  RenderWorldFixture w;
  w.box("block", {0, 0, 0});
  GameObject& sun = w.scene.create("Sun");
  DirectionalLight& light = sun.add<DirectionalLight>();
  w.frames(1);
  EXPECT_EQ(w.renderer.lastFrame().light.groundAmbient, light.groundAmbient);
  const uint64_t built = w.renderer.framesBuilt();
  light.groundAmbient = Color{0.1f, 0.2f, 0.3f, 1};
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
  EXPECT_EQ(w.renderer.lastFrame().light.groundAmbient, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(LookInTheFrame, ParticlesAreSpritesWithCornersOutsideTheirDisc) {
  RenderWorldFixture w;
  GameObject& effect = w.scene.create("Sparks");
  ParticleBurst& burst = effect.add<ParticleBurst>();
  burst.count = 4;
  burst.lifetimeSeconds = 1;
  w.frames(2);
  const RenderFrame& f = w.renderer.lastFrame();
  ASSERT_EQ(f.effects.size(), 4u * 6u);
  for (const EffectVertex& v : f.effects) {
    EXPECT_FLOAT_EQ(std::abs(v.corner.x), 1.0f);
    EXPECT_FLOAT_EQ(std::abs(v.corner.y), 1.0f);
  }
}

TEST(LookInTheFrame, MaterialsBevelBoxEdgesUnlessToldNot) {
  auto m = makeMaterial(Color{1, 1, 1, 1});
  EXPECT_GT(m->edgeBevelUnits(), 0.0f);
  const uint64_t stamp = Material::changeStamp();
  m->setEdgeBevelUnits(0);
  EXPECT_EQ(m->edgeBevelUnits(), 0.0f);
  EXPECT_NE(Material::changeStamp(), stamp) << "a visible change";
  m->setEdgeBevelUnits(std::nanf(""));
  EXPECT_EQ(m->edgeBevelUnits(), 0.0f) << "nonsense is sharp, not NaN in the shader";
}

}  // namespace
}  // namespace tg
