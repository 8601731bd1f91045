// The still drawn on the CPU: the background behind everything, meshes where the camera sees
// them with the nearer in front, nothing from behind the camera, and the screen's size.
#include <gtest/gtest.h>

#include "platform/render/background_image.h"
#include "platform/render/material.h"
#include "platform/render/software_still.h"
#include "tests/platform/render/render_test_scene.h"

namespace tg {
namespace {

struct Pixel {
  int r, g, b;
};
// Rows are stored one after another, four bytes a pixel, and alpha is dropped. In a picture 60
// wide, (30, 45) starts at byte (45 * 60 + 30) * 4 = 10920. Nothing checks the range, so x and y
// must lie inside the picture.
Pixel at(const ImageData& p, int x, int y) {
  const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
  return {c[0], c[1], c[2]};
}

struct Still : ::testing::Test {
  Still() { world.scene.setScreenSize(60, 90); }
  // Runs the frame loop before drawing, so objects a test has just added have been through two
  // frames. Add them before calling this.
  ImageData draw() {
    world.frames(2);
    return drawSceneStill(world.scene);
  }
  test::RenderWorldFixture world;
};

TEST_F(Still, TheBackgroundPictureFillsTheScreenTopRowFirst) {
  // The first colour ends up at the bottom and the second at the top, while row 0 of the still is
  // the top row. Blue is therefore expected at row 1 and red at row 88.
  world.scene.create("Sky").add<BackgroundImage>().setPicture(
      makeVerticalGradient(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}));
  const ImageData p = draw();
  ASSERT_EQ(p.width, 60);
  ASSERT_EQ(p.height, 90);
  EXPECT_GT(at(p, 30, 1).b, 200) << "the top colour at the top";
  EXPECT_LT(at(p, 30, 1).r, 40);
  EXPECT_GT(at(p, 30, 88).r, 200) << "the bottom colour at the bottom";
}

TEST_F(Still, TheNearerBoxHidesTheFartherAndBehindTheCameraNothingShows) {
  world.camera->background = Color{0, 0, 0, 1};
  // The camera stands at z = -10 looking towards +z, so the boxes lie 12 and 8 units ahead and the
  // third 4 units behind it. All share the view's axis, so any drawn wrongly would show in the
  // centre pixel.
  world.box("far", {0, 0, 2}, makeMaterial(Color{0, 0, 1, 1}));
  world.box("near", {0, 0, -2}, makeMaterial(Color{1, 0, 0, 1}));
  world.box("behind", {0, 0, -14}, makeMaterial(Color{0, 1, 0, 1}));
  const ImageData p = draw();
  const Pixel centre = at(p, 30, 45);
  EXPECT_GT(centre.r, 60) << "the near red box, lit";
  EXPECT_EQ(centre.b, 0);
  EXPECT_EQ(centre.g, 0) << "the box behind the camera is not drawn";
  const Pixel corner = at(p, 1, 1);
  EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "the camera's background where nothing is";
}

TEST_F(Still, DrawnABandOfRowsAtATimeItIsTheSamePictureAsAllAtOnce) {
  world.scene.setScreenSize(64, 96);
  world.scene.create("Sky").add<BackgroundImage>().setPicture(
      makeVerticalGradient(Color{1, 0.5f, 0, 1}, Color{0, 0.2f, 1, 1}));
  // Boxes across the band edges, one in front of another, one see-through.
  world.box("far", {0.3f, 0.4f, 2}, makeMaterial(Color{0, 0, 1, 1}));
  world.box("near", {-0.2f, -0.3f, -2}, makeMaterial(Color{1, 0, 0, 1}));
  // At z = -1 the glass is between the other two, so its blending depends on both depth and
  // drawing order, which must come out alike in each band.
  world.box("glass", {0.1f, 0, -1}, makeMaterial(Color{0, 1, 0, 0.4f}));
  world.frames(2);
  // A budget of 1 GiB holds all 96 rows in one band, which gives the reference. The first setting
  // stays at 2 below, so only the band size differs.
  const ImageData whole = drawSceneStill(world.scene, StillSettings{2, size_t(1) << 30});
  // One byte is less than a single row needs, so this also covers the smallest band, which still
  // has to advance by a row.
  for (size_t band : {size_t(1), size_t(5000), size_t(30000)}) {  // one row a band, a few, two
    const ImageData banded = drawSceneStill(world.scene, StillSettings{2, band});
    ASSERT_EQ(banded.width, whole.width);
    ASSERT_EQ(banded.height, whole.height);
    EXPECT_TRUE(banded.rgba == whole.rgba) << "bands of " << band << " bytes";
  }
}

}  // namespace
}  // namespace tg
