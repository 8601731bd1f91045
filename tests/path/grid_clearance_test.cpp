// The largest grid stays clear of the caption, the controls and a banner along the bottom
// edge, in a tall and in a wide window.
#include <algorithm>
#include <ostream>

#include "platform/ads/sandbox_overlay.h"
#include "platform/core/camera.h"
#include "tests/path/path_scene_fixture.h"
#include "platform/ui/rect_transform.h"

namespace tg::testing {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class PathGridClearance : public PathScene, public ::testing::WithParamInterface<Shape> {
 protected:
  // The case's window with a banner along its bottom edge, `level` stored, 15 s of play.
  void openAt(int32_t level) {
    screenWidth = GetParam().width;
    screenHeight = GetParam().height;
    store(keys::kLevel, level);
    banner = openSandboxBanner("banner");
    start();
    frames(900);
  }
  // The grid as drawn (the outer edges of the border walls' tops) lies inside the screen,
  // above the banner and under neither bar, and still fills most of the screen.
  void expectGridClear() {
    const Camera* cam = Camera::main(*scene);
    const Vec2 screenPixels = scene->screenSize();
    ScreenRect grid{{screenPixels.x, screenPixels.y}, {0, 0}};
    for (float x : {-0.5f, float(gen->sizeX) - 0.5f})
      for (float z : {-0.5f, float(gen->sizeZ) - 0.5f}) {
        const Vec3 p = cam->worldToScreen({x, 0.5f, z}, screenPixels);
        grid.min = {std::min(grid.min.x, p.x), std::min(grid.min.y, p.y)};
        grid.max = {std::max(grid.max.x, p.x), std::max(grid.max.y, p.y)};
      }
    EXPECT_GE(grid.min.x, 0);
    EXPECT_LE(grid.max.x, screenPixels.x);
    EXPECT_LE(grid.max.y, screenPixels.y);
    EXPECT_GT(grid.min.y, banner.get()->get<RectTransform>()->screenRect(screenPixels).max.y) << "above the banner";
    for (const char* name : {"Top bar", "Controls bar"})
      EXPECT_FALSE(overlaps(grid, scene->findByName(name)->get<RectTransform>()->screenRect(screenPixels))) << name;
    // Still framed: the grid fills most of the screen's height or width, not a corner of it.
    EXPECT_GT(std::max((grid.max.x - grid.min.x) / screenPixels.x, (grid.max.y - grid.min.y) / screenPixels.y), 0.6f);
  }
  ObjectRef banner;
};

TEST_P(PathGridClearance, TheLargestGridIsUnderNoControlNorTheBanner) {
  openAt(61);
  ASSERT_EQ(gen->sizeX, 16);
  expectGridClear();
}

// The level after a small one brings the largest grid and its own fit markers: the
// clearance follows the new markers, not the old level's.
TEST_P(PathGridClearance, TheLargestGridAfterASmallOneIsClearedToo) {
  openAt(1);
  ASSERT_LT(gen->sizeX, 16);
  store(keys::kLevel, 60);
  inFrame([&] { gen->GoToNextLevel(); });
  frames(900);
  ASSERT_EQ(gen->sizeX, 16);
  expectGridClear();
}

INSTANTIATE_TEST_SUITE_P(Windows, PathGridClearance,
                         ::testing::Values(Shape{"tall", 720, 1280}, Shape{"wide", 1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg::testing
