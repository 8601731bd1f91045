// Where the redraw of a rectangle may start in the interface's draw lists: only a quad that
// decides every pixel there on its own (opaque colour, solid shape, opaque texels wherever
// they can be sampled) may hide the 3-D picture and the quads beneath it. Starting too high
// leaves stale pixels on the screen; these cases are the ways a quad can fail to hide.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/interface_draw_list.h"

namespace tg {
namespace {

InterfaceQuad plain(Vec2 min, Vec2 max, float alpha = 1) {
  InterfaceQuad q;
  q.rect = ScreenRect{min, max};
  q.colour = Color{0.2f, 0.4f, 0.6f, alpha};
  return placedQuad(q);
}

InterfaceQuad rounded(Vec2 min, Vec2 max, float radius) {
  InterfaceQuad q = plain(min, max);
  q.cornerRadius = radius;
  q.edgeSoftness = 1;
  return placedQuad(q);
}

// An opaque 16 x 16 picture with one texel (x, y from the top left) made see-through.
Picture picture(int holeX = -1, int holeY = -1) {
  Picture p = ImageData::make(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) p->setPixel(x, y, 200, 100, 50, x == holeX && y == holeY ? 128 : 255);
  return p;
}

// The picture over pixels 100..260 both ways: 10 pixels a texel.
InterfaceQuad pictured(Picture p) {
  InterfaceQuad q = plain({100, 100}, {260, 260});
  q.picture = std::move(p);
  return q;
}

struct Case {
  std::string name;
  std::function<std::vector<InterfaceQuad>()> quads;  // the scene's list; the overlay's is empty
  PixelRect pixels;
  int startsAt;  // the quad the redraw starts with; -1: the whole stack over the 3-D picture
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const InterfaceQuad kBackdrop = plain({0, 0}, {400, 400}, 0.55f);

const Case kCases[] = {
    {"NothingOpaque", [] { return std::vector{kBackdrop}; }, {10, 10, 20, 20}, -1},
    {"AnOpaquePanelHidesWhatIsBeneath", [] { return std::vector{kBackdrop, plain({50, 50}, {300, 300})}; },
     {60, 60, 290, 290}, 1},
    {"TheLastOpaqueOneCounts",
     [] { return std::vector{plain({0, 0}, {400, 400}), plain({50, 50}, {300, 300}), kBackdrop}; }, {60, 60, 70, 70}, 1},
    {"ATranslucentPanelDoesNot", [] { return std::vector{plain({50, 50}, {300, 300}, 0.98f)}; }, {60, 60, 70, 70}, -1},
    {"NorOneThatMissesAColumn", [] { return std::vector{plain({50, 50}, {300, 300})}; }, {49, 60, 70, 70}, -1},
    // A pixel whose centre lies on the quad's edge may go either way in the driver.
    {"NorOneWhoseEdgeRunsThroughPixelCentres", [] { return std::vector{plain({50.5f, 50}, {300, 300})}; },
     {50, 60, 70, 70}, -1},
    {"ButOneWhoseEdgeLeavesTheCentresInside", [] { return std::vector{plain({50.4f, 50}, {300, 300})}; },
     {50, 60, 70, 70}, 0},
    {"ARoundedPanelAwayFromItsCorners", [] { return std::vector{rounded({50, 50}, {300, 300}, 30)}; },
     {90, 90, 260, 260}, 0},
    {"NotInItsCorner", [] { return std::vector{rounded({50, 50}, {300, 300}, 30)}; }, {55, 55, 70, 70}, -1},
    {"AnOpaquePicture", [] { return std::vector{kBackdrop, pictured(picture())}; }, {150, 150, 170, 170}, 1},
    {"NotWhereItsSeeThroughTexelCanBeSampled", [] { return std::vector{kBackdrop, pictured(picture(5, 10))}; },
     // Texel column 5 covers pixels 150..160; row 10 from the top covers pixels 150..160 up.
     {140, 140, 150, 150}, -1},
    {"ButAwayFromIt", [] { return std::vector{kBackdrop, pictured(picture(5, 10))}; }, {200, 200, 240, 240}, 1},
    {"NorAtTheOtherEndWhereWrappingCanReachIt",
     [] { return std::vector{kBackdrop, pictured(picture(0, 8))}; }, {250, 170, 260, 180}, -1},
    {"NorAPictureNotMadeYet",
     [] {
       InterfaceQuad q = pictured(ImageData::later([] { return picture(); }));
       return std::vector{kBackdrop, q};
     },
     {150, 150, 170, 170}, -1},
    {"TextOverAPanelStartsAtThePanel",
     [] {
       InterfaceQuad text = pictured(picture(8, 8));
       return std::vector{kBackdrop, plain({50, 50}, {300, 300}), text};
     },
     {150, 150, 200, 200}, 1},
};

class OpaqueCover : public ::testing::TestWithParam<Case> {};

TEST_P(OpaqueCover, StartsTheRedrawWhereNothingBeneathCanShow) {
  const std::vector<InterfaceQuad> scene = GetParam().quads(), overlay;
  const std::vector<InterfaceQuad>* lists[] = {&scene, &overlay};
  const QuadPosition start = firstQuadToDraw(lists, GetParam().pixels);
  if (GetParam().startsAt < 0) {
    EXPECT_EQ(start.list, 2u) << "the whole stack is drawn";
  } else {
    EXPECT_EQ(start.list, 0u);
    EXPECT_EQ(start.quad, size_t(GetParam().startsAt));
  }
}

INSTANTIATE_TEST_SUITE_P(Quads, OpaqueCover, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(OpaqueCover, AnOverlayQuadHidesTheScenesInterfaceToo) {
  const std::vector<InterfaceQuad> scene{plain({0, 0}, {400, 400})}, overlay{kBackdrop, plain({50, 50}, {300, 300})};
  const std::vector<InterfaceQuad>* lists[] = {&scene, &overlay};
  const QuadPosition start = firstQuadToDraw(lists, {60, 60, 70, 70});
  EXPECT_EQ(start.list, 1u);
  EXPECT_EQ(start.quad, 1u);
}

TEST(PixelsDrawnBy, APlainQuadReachesThePixelsWhoseCentresItCovers) {
  // 100.3 .. 200.7: the first centre inside is 100.5, the last 200.5.
  EXPECT_EQ(pixelsDrawnBy(plain({100.3f, 50.6f}, {200.7f, 80.2f})), (PixelRect{100, 51, 201, 80}));
  // A centre on the edge may be drawn: it counts.
  EXPECT_EQ(pixelsDrawnBy(plain({100.5f, 50}, {200.5f, 80})), (PixelRect{100, 50, 201, 80}));
  // A shaped one reaches its whole bounds (its smoothed edge).
  const InterfaceQuad r = rounded({100.3f, 50.6f}, {200.7f, 80.2f}, 8);
  EXPECT_EQ(pixelsDrawnBy(r), r.bounds);
}

}  // namespace
}  // namespace tg
