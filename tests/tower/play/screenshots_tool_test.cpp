// Pictures of the tower game for the documentation, drawn by the real renderer in a real
// window, with the scene driven by scripted touches and the frame clock, so every run shows
// the same moments. Off unless TG_TOWER_SCREENSHOTS_DIR names a folder; run it on a display,
// for instance (one line):
//   TG_TOWER_SCREENSHOTS_DIR=docs/screenshots xvfb-run -a -s "-screen 0 1400x1400x24"
//   build/tests/tower_play_tests --gtest_filter='*TowerScreenshots*'
#include <SDL.h>

#include <cstdlib>

#include "tower/rules/bomb_timer.h"
#include "platform/render/gl_renderer.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"

namespace tg {
namespace {

class TowerScreenshots : public TowerPlay, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TG_TOWER_SCREENSHOTS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set TG_TOWER_SCREENSHOTS_DIR to write the pictures";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    dir_ = dir;
    unsetenv("SDL_VIDEODRIVER");
    WindowSettings ws;
    ws.widthPixels = GetParam().first;
    ws.heightPixels = GetParam().second;
    std::string error;
    window_ = SdlWindow::open(ws, &error);
    ASSERT_TRUE(window_) << error;
    renderer_ = std::make_unique<GlRenderer>(GlRendererSettings{2048});
    ASSERT_TRUE(renderer_->initialise(&error)) << error;
  }
  void TearDown() override {
    TowerPlay::TearDown();
    renderer_.reset();
    window_.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void shoot(const std::string& what) {
    loop_->setRenderer(renderer_.get());
    renderer_->invalidate();
    frames(1);
    const Vec2 d = window_->drawableSize();
    const ImageData picture = readBackBuffer(int(d.x), int(d.y));
    std::string error;
    const std::string file = dir_ + "/tower-" + what + "-" + std::to_string(GetParam().first) + "x" +
                             std::to_string(GetParam().second) + ".png";
    EXPECT_TRUE(writePng(picture, file, &error)) << error;
    loop_->setRenderer(nullptr);  // software drawing is slow: only the pictures are drawn
  }

  std::string dir_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

TEST_P(TowerScreenshots, SetupDragOptionsAndFinish) {
  const Vec2 d = window_->drawableSize();
  open(int(d.x), int(d.y));
  platform_.store().setInt(keys::kCoins, 120);
  frames(10);
  shoot("setup");
  tap("Design next");
  tap("Design next");
  shoot("shop");
  tap("Design previous");
  tap("Design previous");
  startMatch();
  seconds(1.5);
  GameObject* block = pullableBlock(8);
  ASSERT_TRUE(block);
  pressAndDrag(*block, 1.2f, 0.7, 1.2, /*releaseAfter=*/-1);
  seconds(0.2);
  shoot("drag-red");
  // On out of the tower: the block turns green.
  const Vec3 out = outward(*block);
  for (int i = 1; i <= 30; ++i) {
    const Vec3 to = dragStart_ + out * (1.2f + 0.12f * float(i));
    script_.at(now() + 0.04 * i, fingerEvent(InputEvent::Kind::FingerMove, 1, dragPointFor(to, dragDepth_)));
  }
  seconds(1.4);
  lastDragEnd_ = dragPointFor(dragStart_ + out * 4.8f, dragDepth_);
  shoot("drag-green");
  releaseFinger();
  seconds(1.5);
  tap("Options");
  shoot("options");
  tap("Resume");
  seconds(0.5);
  pressKey(Key::Right);  // the keys' highlight over a block that may be pulled
  pressKey(Key::Down);
  seconds(0.6);
  shoot("keys");
  gc()->GameOver();  // as if the tower had fallen
  seconds(2.5);
  shoot("finish");
  platform_.store().setInt(keys::kTutorialDone, 0);  // as on a first start
  tap("Play again");
  shoot("tutorial");
}

// A Boom match: the fuse half burnt while the warning ticks, the blast's flash, and its
// sparks a moment later with the tower thrown about and the bomb gone.
TEST_P(TowerScreenshots, TheBombBurnsDownAndGoesOff) {
  const Vec2 d = window_->drawableSize();
  open(int(d.x), int(d.y));
  frames(10);
  startMatch();
  seconds(1.5);
  const double warning = double(BombTimer::kWarningRealSeconds);
  gc()->explodeOn = float(scene().time().gameSeconds + (warning + 1) * double(gc()->gameSpeed));
  seconds(1 + 0.5 * warning);
  shoot("bomb-fuse");
  seconds(0.5 * warning + 0.05);
  shoot("bomb-blast");
  seconds(0.12);  // before the first thrown block reaches the ground and the match ends
  shoot("bomb-sparks");
}

INSTANTIATE_TEST_SUITE_P(Windows, TowerScreenshots, ::testing::Values(std::pair{720, 1280}, std::pair{1280, 720}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                           return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
}  // namespace tg
