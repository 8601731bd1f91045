// What the tower's screens look like, checked rather than eyed: in a wide window every text
// reads at half its reference size or more (and never below the platform's floor), the
// cards stand beside the tower rather than over it and a match frames the tower to fill the
// height; and, drawn by the real renderer on a virtual display, a held block that still
// touches something and a free one differ in lightness, not only in hue, measured on the
// greyscale of the written PNG.
#include <unistd.h>

#include <optional>

#include <cstdlib>
#include <filesystem>

#include "platform/render/gl_renderer.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/png_reader.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "tests/tower/play/virtual_window.h"
#include "tower/tower_held_cue.h"

namespace tg {
namespace {

struct Shape {
  const char* name;
  int width;
  int height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ScreenSizes : public TowerPlay, public ::testing::WithParamInterface<Shape> {
 protected:
  // Every label shown on the screen that is at least `ratio` of its reference size and not
  // below the platform's floor, as laid out (before the floor would raise it).
  void expectReadableText(const char* screen, float ratio) {
    const Vec2 size = scene().screenSize();
    const float k = RectTransform::scaleFactor(size);
    int checked = 0;
    for (GameObject* o : scene().objects()) {
      const Label* l = o->get<Label>();
      const RectTransform* rt = o->get<RectTransform>();
      if (!l || !rt || !o->activeInHierarchy() || l->text().empty() || l->color().a < 0.05f) continue;
      const float grown = rt->screenRect(size).size().y / std::max(rt->layoutRect(size).size().y, 1e-3f);
      const float px = l->fontSize() * k * grown;
      EXPECT_GE(px + 0.5f, minimumTextPixels(size)) << screen << ": \"" << l->text() << "\"";
      EXPECT_GE(px + 0.5f, ratio * l->fontSize()) << screen << ": \"" << l->text() << "\"";
      ++checked;
    }
    EXPECT_GT(checked, 3) << screen;
  }
  // The tower's blocks as the camera shows them: the box around their projected corners.
  ScreenRect towerOnScreen() {
    ScreenRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const ObjectRef& ref : gc()->allBlocks) {
      const GameObject* b = ref.get();
      if (!b) continue;
      const Vec3 half = b->transform().localScale() * 0.5f;
      for (int c = 0; c < 8; ++c) {
        const Vec3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z};
        const Vec2 p = screenOf(b->transform().position() + b->transform().rotation() * corner);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
      }
    }
    return r;
  }
  static bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  ScreenRect rectOf(const char* name) {
    return scene().findByName(name)->get<RectTransform>()->screenRect(scene().screenSize());
  }
};

TEST_P(ScreenSizes, EveryTextReadsAndTheCardsLeaveTheTowerInView) {
  const Shape& s = GetParam();
  const bool wide = s.width > s.height;
  const float ratio = 0.5f;  // of the reference size: 0.375 is all a wide window gave
  open(s.width, s.height, /*tutorialDone=*/false);
  frames(2);
  expectReadableText("setup", ratio);
  if (wide) {
    EXPECT_FALSE(overlap(rectOf("Setup card"), towerOnScreen())) << "the setup card beside the tower";
  }
  tap("Start");
  ASSERT_TRUE(shown("panelTutorial"));
  expectReadableText("tutorial", ratio);
  tap("Got it");
  seconds(3);
  expectReadableText("game", ratio);
  // The match frames the tower: in a wide window it fills most of the height, all of it in view.
  const ScreenRect tower = towerOnScreen();
  const float height = float(s.height);
  EXPECT_GE(tower.min.y, 0) << "the tower's foot in view";
  EXPECT_LE(tower.max.y, height) << "its top in view";
  if (wide) {
    EXPECT_GE((tower.max.y - tower.min.y) / height, 0.7f) << "the tower fills the height";
  }
  tap("Options");
  expectReadableText("options", ratio);
  if (wide) {
    EXPECT_FALSE(overlap(rectOf("panelOptions card"), tower)) << "paused, the tower stays in view";
  }
  tap("Resume");
  gc()->blocksDiscard = 2;
  gc()->GameOver();
  frames(2);
  ASSERT_TRUE(shown("panelFinish"));
  expectReadableText("finish", ratio);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenSizes,
                         ::testing::Values(Shape{"Portrait720x1280", 720, 1280}, Shape{"Landscape1280x720", 1280, 720},
                                           Shape{"Landscape1920x1080", 1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

// The real renderer in a real window on a virtual display; skipped without Xvfb.
class HeldBlockInGrey : public TowerPlay, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    if (const auto skip = host_.startDisplay("1400x1400x24")) GTEST_SKIP() << *skip;
    WindowSettings ws;
    ws.widthPixels = GetParam().width;
    ws.heightPixels = GetParam().height;
    std::string error;
    ASSERT_TRUE(host_.openWindow(ws, &error)) << error;
    window_ = &host_.window();
    renderer_ = std::make_unique<GlRenderer>(GlRendererSettings{1024});
    ASSERT_TRUE(renderer_->initialise(&error)) << error;
    dir_ = std::filesystem::temp_directory_path() / ("tg-grey-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    TowerPlay::TearDown();
    renderer_.reset();
    host_.close();
    std::filesystem::remove_all(dir_);
  }
  // Draws a frame, writes it as a PNG and reads the file back.
  Picture shoot(const std::string& name) {
    loop_->setRenderer(renderer_.get());
    renderer_->invalidate();
    frames(1);
    loop_->setRenderer(nullptr);
    const Vec2 d = window_->drawableSize();
    const ImageData picture = readBackBuffer(int(d.x), int(d.y));
    std::string error;
    const std::string file = (dir_ / (name + ".png")).string();
    EXPECT_TRUE(writePng(picture, file, &error)) << error;
    Picture read = readPng(file, &error);
    EXPECT_TRUE(read) << error;
    return read;
  }
  // The mean grey (0 black .. 1 white; Rec. 709 weights) of a screen rectangle (origin at the
  // bottom left) of a picture (rows from the top).
  static float meanGrey(const ImageData& p, ScreenRect r) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(p.height, int(r.max.y)); ++y)
      for (int x = std::max(0, int(r.min.x)); x < std::min(p.width, int(r.max.x)); ++x) {
        const uint8_t* c = &p.rgba[(size_t(p.height - 1 - y) * size_t(p.width) + size_t(x)) * 4];
        sum += (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255.0;
        ++n;
      }
    return n ? float(sum / n) : 0.0f;
  }
  ScreenRect markRect() {
    return scene().findByName("Held mark")->get<RectTransform>()->screenRect(scene().screenSize());
  }

  test::VirtualWindow host_;
  SdlWindow* window_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::filesystem::path dir_;
};

TEST_P(HeldBlockInGrey, TouchingAndFreeDifferInLightnessNotOnlyInHue) {
  const Vec2 d = window_->drawableSize();
  open(int(d.x), int(d.y));
  startMatch();
  seconds(1);
  GameObject* block = pullableBlock(8);
  ASSERT_TRUE(block);
  const towerHeldCue& cue = *scene().findByName("panelJuego")->get<towerHeldCue>();
  pressAndDrag(*block, 1.2f, 0.7, 1.0, /*releaseAfter=*/-1);
  seconds(0.2);
  ASSERT_EQ(cue.shownOver().get(), block);
  ASSERT_FALSE(cue.showedFree());
  const ScreenRect touchingAt = markRect();
  const Picture touching = shoot("touching");
  const Vec3 out = outward(*block);
  for (int i = 1; i <= 20; ++i)
    script_.at(now() + 0.03 * i,
               fingerEvent(InputEvent::Kind::FingerMove, 1, dragPointFor(dragStart_ + out * (1.2f + 0.18f * float(i)), dragDepth_)));
  seconds(0.8);
  lastDragEnd_ = dragPointFor(dragStart_ + out * 4.8f, dragDepth_);
  ASSERT_TRUE(cue.showedFree());
  const ScreenRect freeAt = markRect();
  const Picture free = shoot("free");
  ASSERT_TRUE(touching && free);
  // Inside the mark (a square inside its disc), whatever the hue.
  auto inner = [](ScreenRect r) {
    const Vec2 c = (r.min + r.max) * 0.5f, h = (r.max - r.min) * 0.3f;
    return ScreenRect{c - h, c + h};
  };
  const float greyTouching = meanGrey(*touching, inner(touchingAt));
  const float greyFree = meanGrey(*free, inner(freeAt));
  // A quarter of the way from black to white, where red and green faces part by a seventh.
  EXPECT_GT(greyFree - greyTouching, 0.25f) << "touching " << greyTouching << ", free " << greyFree;
  releaseFinger();
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldBlockInGrey,
                         ::testing::Values(Shape{"Portrait720x1280", 720, 1280}, Shape{"Landscape1280x720", 1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tg
