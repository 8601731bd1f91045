// Text pictures: glyph coverage in alpha, sizes that follow the window, bold, lines and
// wrapping, the cache, and inputs that must not break it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

// Draws text into RGBA pictures and checks their sizes, their coverage and which pictures are
// reused. Exact pixels depend on the font, so most checks compare two pictures of related text or
// allow a margin. The tests share a fixture that skips them where the fonts are missing. Labels
// are drawn through rasterizeLabel, which also takes the screen size, while rasterizeText is given
// the pixel size directly.
struct TextFixture : ::testing::Test {
  void SetUp() override {
    if (!textFontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
  }
};

int coveredPixels(const ImageData& p) {
  int n = 0;
  // Starts at 3 to read the alpha byte of each four-byte pixel, and counts those more than half
  // covered.
  for (size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 128;
  return n;
}

using TextPictures = TextFixture;

TEST_F(TextPictures, GlyphsAreWhiteWithCoverageInAlpha) {
  const Picture p = rasterizeText("+2", 64, false);
  ASSERT_NE(p, nullptr);
  EXPECT_GT(p->width, 20);
  EXPECT_GE(p->height, 64);
  EXPECT_LT(p->height, 100);
  // Four bytes a pixel with no padding between rows.
  EXPECT_EQ(p->rgba.size(), size_t(p->width) * size_t(p->height) * 4);
  EXPECT_GT(coveredPixels(*p), 100);
  // The colour has to be white even where nothing is drawn, so that the shape lies in the alpha
  // alone.
  for (size_t i = 0; i < p->rgba.size(); i += 4) {
    ASSERT_EQ(p->rgba[i], 255);
    ASSERT_EQ(p->rgba[i + 1], 255);
    ASSERT_EQ(p->rgba[i + 2], 255);
  }
  const Picture bold = rasterizeText("+2", 64, true);
  ASSERT_NE(bold, nullptr);
  EXPECT_GT(coveredPixels(*bold), coveredPixels(*p));
}

TEST_F(TextPictures, LabelsAreRasterisedAtTheirSizeOnTheScreen) {
  Scene scene;
  GameObject& o = scene.create("coins");
  o.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {1000, 200});
  Label& label = o.add<Label>();
  label.setText("Coins: 1250");
  label.setFontSize(40);
  scene.finishBuild();

  // The font size is in pixels of a 1080x1920 screen, so 40 there becomes 20 at half that size and
  // 80 at double.
  EXPECT_EQ(labelPixelSize(label, {1080, 1920}), 40);
  EXPECT_EQ(labelPixelSize(label, {540, 960}), 20);
  EXPECT_EQ(labelPixelSize(label, {2160, 3840}), 80);
  const Picture small = rasterizeLabel(label, {540, 960});
  const Picture big = rasterizeLabel(label, {2160, 3840});
  ASSERT_TRUE(small && big);
  // 80 pixels against 20 gives a ratio of 4; the margin allows for glyph widths being fitted to
  // whole pixels.
  EXPECT_NEAR(double(big->width) / small->width, 4.0, 0.5) << "drawn at the window's pixels, not scaled up";
  // This compares the pictures' handles, not their pixels, so the second call has to return the
  // very same picture.
  EXPECT_EQ(rasterizeLabel(label, {2160, 3840}), big) << "cached";

  const Picture normal = rasterizeLabel(label, {1080, 1920});
  o.transform().setLocalScale({1.5f, 1.5f, 1});  // a pulse
  // The label and the screen are as before and only the object's scale has changed, so a cached
  // picture of the old size must not come back.
  const Picture grown = rasterizeLabel(label, {1080, 1920});
  ASSERT_TRUE(normal && grown);
  EXPECT_NEAR(double(grown->height) / normal->height, 1.5, 0.15) << "scaled text is drawn at its scaled size";
}

TEST_F(TextPictures, LinesBreakAtNewlinesAndWrapAtTheLabelsWidth) {
  const Picture one = rasterizeText("Yoy built 12 floors", 40, false);
  const Picture two = rasterizeText("Yoy built\n12 floors", 40, false);
  ASSERT_TRUE(one && two);
  // Half a line more than one line is enough to prove a second one without relying on the font's
  // exact line spacing.
  EXPECT_GT(two->height, one->height * 3 / 2);
  EXPECT_LT(two->width, one->width);

  TextRequest r{"Tap and hold a block to pull it out of the tower", 40, false, TextAlign::Left, 300};
  const Picture wrapped = rasterizeText(r);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->width, 300);
  // More than 120 pixels at size 40, so the sentence takes several lines.
  EXPECT_GT(wrapped->height, 3 * 40);
  r.align = TextAlign::Right;
  const Picture right = rasterizeText(r);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(right->rgba, wrapped->rgba) << "alignment moves the shorter lines";
}

TEST_F(TextPictures, ALabelThatShrinksToFitKeepsALongNumberOnOneLineInsideItsBox) {
  Scene scene;
  GameObject& o = scene.create("coins");
  o.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 100});
  Label& label = o.add<Label>();
  label.setText("2147483647");
  label.setFontSize(60);
  label.setBold(true);
  scene.finishBuild();
  const Vec2 screen{720, 1280};  // 200 reference pixels are 133 here
  const Picture wrapped = rasterizeLabel(label, screen);
  ASSERT_NE(wrapped, nullptr);
  // The size is 60 * 2/3 = 40 pixels, and the ten digits without a blank still break, to more than
  // 80 pixels in height.
  EXPECT_GT(wrapped->height, 2 * labelPixelSize(label, screen)) << "without it the digits wrap";

  label.setShrinkToFit(true);
  const Picture fitted = rasterizeLabel(label, screen);
  ASSERT_NE(fitted, nullptr);
  EXPECT_LE(fitted->width, 133);
  // Together with the limit of 133 this leaves a narrow band: the text must shrink until it fits,
  // but not much further.
  EXPECT_GT(fitted->width, 100) << "no smaller than it must be";
  // 100 * 1280 / 1920 is 66 in whole numbers, the height of the box on this screen.
  EXPECT_LT(fitted->height, 100 * 1280 / 1920) << "one line, inside the box";
  label.setText("1250");
  const Picture shortText = rasterizeLabel(label, screen);
  ASSERT_NE(shortText, nullptr);
  // Shrinking is still switched on here, so it has to leave a text alone that already fits.
  EXPECT_GE(shortText->height, labelPixelSize(label, screen)) << "a text that fits keeps its size";
}

struct OddText {
  const char* name;
  std::string text;
  int size;
  bool drawable;
};
void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }

// Built on TextFixture so that the parameterised cases are skipped as well when the fonts are
// missing.
class TextOddInputs : public TextFixture, public ::testing::WithParamInterface<OddText> {};

TEST_P(TextOddInputs, NeverCrashesAndStaysBounded) {
  const OddText c = GetParam();
  const Picture p = rasterizeText(c.text, c.size, false);
  // Text that cannot be drawn gives a null picture, so callers have to check for it before use.
  EXPECT_EQ(p != nullptr, c.drawable);
  if (p) {
    // The product is taken in 64 bits so that an oversized picture cannot overflow and slip under
    // the limit of 16777216 pixels.
    EXPECT_LE(int64_t(p->width) * p->height, 4096LL * 4096LL);
  }
}

// Empty text and sizes of zero or less give no picture, and neither do 100000 letters in a line or
// 20000 line breaks. A size of 100000 for one letter must still give a picture, within the limit
// on pixels, and broken UTF-8 is drawn rather than refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TextOddInputs,
    ::testing::Values(OddText{"Empty", "", 48, false}, OddText{"ZeroSize", "x", 0, false},
                      OddText{"NegativeSize", "x", -5, false}, OddText{"HugeSize", "W", 100000, true},
                      OddText{"BrokenUtf8", std::string("a\xff\xfe\xc3"), 48, true},
                      OddText{"Spanish", "Estabilidad: 87%", 48, true},
                      OddText{"VeryLongLine", std::string(100000, 'W'), 200, false},
                      OddText{"ManyLines", std::string(20000, '\n') + "x", 48, false}),
    [](const ::testing::TestParamInfo<OddText>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg
