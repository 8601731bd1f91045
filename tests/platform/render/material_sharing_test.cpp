// Shared materials and own copies: changing a shared material shows on every object using
// it; colouring one object through itself gives it a copy and leaves the others alone.
#include <gtest/gtest.h>

#include "tests/platform/render/render_test_scene.h"

namespace tg {
namespace {

using test::RenderWorldFixture;

// Finds an object's draw item by comparing world matrices exactly, opaque list first, so objects
// looked up this way must have different transforms: two at the same place would both yield the
// first match. Null means that no item in the frame has the object's matrix.
const Material* drawnMaterialOf(const RenderFrame& f, const MeshRenderer& r) {
  for (const DrawItem& d : f.opaque)
    if (d.world == r.gameObject().transform().worldMatrix()) return d.material;
  for (const DrawItem& d : f.transparent)
    if (d.world == r.gameObject().transform().worldMatrix()) return d.material;
  return nullptr;
}

TEST(MaterialSharing, ChangingASharedMaterialShowsOnEveryObjectUsingIt) {
  RenderWorldFixture w;
  auto tile = makeMaterial(Color{0.2f, 0.4f, 0.9f, 1});
  GameObject& a = w.box("a", {-1, 0, 0}, tile);
  GameObject& b = w.box("b", {1, 0, 0}, tile);
  w.frames(1);
  // Read after the first frame, so the counter already includes the scene's initial drawing and
  // the next step can only come from the colour change.
  const uint64_t built = w.renderer.framesBuilt();
  tile->setColor(Color{0.9f, 0.1f, 0.1f, 1});
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1) << "a material change draws a new frame";
  for (GameObject* o : {&a, &b}) {
    const Material* m = drawnMaterialOf(w.renderer.lastFrame(), w.mesh(*o));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), (Color{0.9f, 0.1f, 0.1f, 1})) << o->name();
  }
  // The counter stays at built + 1, the value it reached with the first change, although another
  // frame has run.
  tile->setColor(Color{0.9f, 0.1f, 0.1f, 1});  // the same value: not a change
  w.frames(1);
  EXPECT_EQ(w.renderer.framesBuilt(), built + 1);
}

TEST(MaterialSharing, ColouringOneObjectGivesItAnOwnCopy) {
  RenderWorldFixture w;
  auto design = makeMaterial(Color{0.8f, 0.6f, 0.4f, 1});
  GameObject& dragged = w.box("dragged", {-1, 0, 0}, design);
  GameObject& other = w.box("other", {1, 0, 0}, design);
  w.mesh(dragged).setColor(Color{1, 0, 0, 1});
  EXPECT_TRUE(w.mesh(dragged).ownsMaterial());
  EXPECT_NE(w.mesh(dragged).sharedMaterial(), design);
  EXPECT_EQ(design->color(), (Color{0.8f, 0.6f, 0.4f, 1})) << "the design material is untouched";
  EXPECT_EQ(w.mesh(other).sharedMaterial(), design);
  Material& own = w.mesh(dragged).material();
  // Compares addresses, not colours: a second copy made by material() would have the same red and
  // pass a colour check.
  EXPECT_EQ(&own, w.mesh(dragged).sharedMaterial().get()) << "later calls reuse the same copy";
  w.frames(1);
  EXPECT_EQ(drawnMaterialOf(w.renderer.lastFrame(), w.mesh(dragged))->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(drawnMaterialOf(w.renderer.lastFrame(), w.mesh(other))->color(), design->color());
  // Changing the shared design now reaches only the object that still shares it.
  design->setColor(Color{0, 1, 0, 1});
  // The copy keeps its red while the design turns green, which shows that the two are separate
  // materials and not one with a tint.
  EXPECT_EQ(w.mesh(dragged).sharedMaterial()->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(w.mesh(other).sharedMaterial()->color(), (Color{0, 1, 0, 1}));
  // Assigning a shared material again drops the own copy.
  w.mesh(dragged).setSharedMaterial(design);
  EXPECT_FALSE(w.mesh(dragged).ownsMaterial());
  EXPECT_EQ(w.mesh(dragged).sharedMaterial(), design);
}

TEST(MaterialSharing, CopiesOfATemplateShareItsMaterialUntilColouredThemselves) {
  RenderWorldFixture w;
  auto design = makeMaterial(Color{0.5f, 0.5f, 0.5f, 1});
  GameObject& tpl = w.scene.createTemplate("block");
  tpl.add<MeshRenderer>(Mesh::Box, design);
  GameObject& c1 = w.scene.instantiate(tpl, {-1, 0, 0}, Quat(1, 0, 0, 0));
  GameObject& c2 = w.scene.instantiate(tpl, {1, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_EQ(w.mesh(c1).sharedMaterial(), design);
  EXPECT_EQ(w.mesh(c2).sharedMaterial(), design);
  w.mesh(c1).setColor(Color{1, 0, 0, 1});
  // The source here is the coloured c1, not the template. If c3 took over c1's ownership along
  // with its material, colouring c3 would write blue straight into the material c1 draws with.
  GameObject& c3 = w.scene.instantiate(c1, {0, 1, 0}, Quat(1, 0, 0, 0));
  EXPECT_FALSE(w.mesh(c3).ownsMaterial()) << "a copy owns nothing yet";
  w.mesh(c3).setColor(Color{0, 0, 1, 1});
  EXPECT_EQ(w.mesh(c1).sharedMaterial()->color(), (Color{1, 0, 0, 1})) << "the copy's colour stays its own";
  EXPECT_EQ(design->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(MaterialSharing, TransparentObjectsAreDrawnBackToFrontAfterOpaqueOnes) {
  RenderWorldFixture w;  // camera at z = -10
  auto glass = makeMaterial(Color{1, 1, 1, 0.5f}, true);
  // Created near, far, mid (z -5, 5, 0), so neither creation order nor its reverse gives the
  // expected 5, 0, -5. All three share one material, so that cannot decide the order either.
  w.box("near glass", {0, 0, -5}, glass);
  w.box("far glass", {0, 0, 5}, glass);
  w.box("mid glass", {0, 0, 0}, glass);
  w.box("solid", {0, 1, 0});
  w.frames(1);
  const RenderFrame& f = w.renderer.lastFrame();
  ASSERT_EQ(f.opaque.size(), 1u);
  ASSERT_EQ(f.transparent.size(), 3u);
  // Element 3 of the matrix holds the translation, so its z tells which box this is. From the
  // camera at z = -10 the boxes lie 15, 10 and 5 units away, farthest first.
  EXPECT_FLOAT_EQ(f.transparent[0].world[3].z, 5);
  EXPECT_FLOAT_EQ(f.transparent[1].world[3].z, 0);
  EXPECT_FLOAT_EQ(f.transparent[2].world[3].z, -5);
}

}  // namespace
}  // namespace tg
