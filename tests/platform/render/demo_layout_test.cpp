// The demo follows the window's shape: in every window the two panels lie wholly on the
// screen at their reference proportions and apart, the tower is drawn, and in landscape the
// panels stand beside the tower rather than above and below it.
#include <gtest/gtest.h>

#include <ostream>

#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"

namespace tg {
namespace {

// Loads the still demo at several window sizes, runs three frames and measures where the panels
// and the tower's blocks ended up. The scene is built for the window's size, the frame loop lays
// it out and draws it headless, and the checks then read the panels' rectangles and each block's
// drawn flag. The frames must run first, because the drawn flag describes the last rendered frame.
struct WindowCase {
  const char* name;
  int width, height;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class DemoLayoutInWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(DemoLayoutInWindows, PanelsStayOnScreenApartAndInProportionAroundAVisibleTower) {
  const WindowCase c = GetParam();
  // The overlay scene is reached without an argument, so it is shared by the tests in this process
  // and must be reset before each load.
  resetOverlayScene();
  SceneRegistry registry;
  registerAllScenes(registry);
  std::unique_ptr<Scene> scene = registry.load("demo-still", SceneSettings{"demo-still", c.width, c.height});
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  HeadlessRenderer renderer;
  FrameLoop loop(*scene, clock, input);
  loop.setRenderer(&renderer);
  loop.runFrames(3);

  const Vec2 screen = scene->screenSize();
  ScreenRect rects[2];
  const char* names[2] = {"Demo panel", "DemoAdsPanel"};
  // Only the ratio counts, so a panel may be scaled: 1040 / 340 is about 3.06 and 1040 / 420 about
  // 2.48.
  const Vec2 reference[2] = {{1040, 340}, {1040, 420}};
  for (int i = 0; i < 2; ++i) {
    GameObject* panel = scene->findByName(names[i]);
    ASSERT_NE(panel, nullptr) << names[i];
    rects[i] = panel->get<RectTransform>()->screenRect(screen);
    EXPECT_GE(rects[i].min.x, 0) << names[i];
    EXPECT_GE(rects[i].min.y, 0) << names[i];
    EXPECT_LE(rects[i].max.x, screen.x) << names[i];
    EXPECT_LE(rects[i].max.y, screen.y) << names[i];
    const Vec2 size = rects[i].size();
    EXPECT_NEAR(size.x / size.y, reference[i].x / reference[i].y, 0.01f) << names[i];
  }
  // Rectangles overlap only if their spans cross on both axes. The comparisons are strict, so
  // panels that merely touch count as apart.
  const bool overlap = rects[0].min.x < rects[1].max.x && rects[1].min.x < rects[0].max.x &&
                       rects[0].min.y < rects[1].max.y && rects[1].min.y < rects[0].max.y;
  EXPECT_FALSE(overlap);
  // The order of names matters here: the first panel must be the left one, or the one with the
  // larger y otherwise. At 1280 x 720 the dividing line is x = 640. A square window would take the
  // second branch.
  if (c.width > c.height) {
    EXPECT_LT(rects[0].max.x, screen.x * 0.5f) << "one panel on the left";
    EXPECT_GT(rects[1].min.x, screen.x * 0.5f) << "the other on the right";
  } else {
    EXPECT_GT(rects[0].min.y, rects[1].max.y) << "one panel above the other";
  }
  int drawnBlocks = 0;
  // Each flag adds 0 or 1, so a single block out of view makes the sum fall short.
  for (GameObject* b : scene->findAllByTag("block")) drawnBlocks += b->get<MeshRenderer>()->wasDrawnLastFrame();
  EXPECT_EQ(drawnBlocks, 78) << "the whole tower is in view";
}

INSTANTIATE_TEST_SUITE_P(Windows, DemoLayoutInWindows,
                         ::testing::Values(WindowCase{"Portrait720x1280", 720, 1280},
                                           WindowCase{"Landscape1280x720", 1280, 720},
                                           WindowCase{"Small320x480", 320, 480},
                                           WindowCase{"Wide1920x800", 1920, 800}),
                         [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg
