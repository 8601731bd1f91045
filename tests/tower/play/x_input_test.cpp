// The tower scene in a real window on a virtual X display, played with real X input
// (xdotool: pointer moves, clicks and key presses through the X server), the frames run by
// the test so that every state can be read: the setup screen names the seats, Esc pauses a
// match, the shop refuses a purchase it cannot pay and says why, the finish screen waits for
// the fallen tower, and a whole turn is played with the keys alone. Skipped when Xvfb or
// xdotool is not installed.
#include <unistd.h>

#include <optional>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/audio/audio_log.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/sdl_input_source.h"
#include "platform/window/sdl_window.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "tests/tower/play/virtual_window.h"
#include "tower/rules/match_end.h"
#include "tower/tower_keyboard_hand.h"

namespace tg {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

bool onPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class XInput : public TowerPlay {
 protected:
  void SetUp() override {
    if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    if (const auto skip = host_.startDisplay()) GTEST_SKIP() << *skip;
    disableSdlPointerTranslation();
    WindowSettings ws;
    ws.title = "Teeter XInput";
    ws.widthPixels = kWidth;
    ws.heightPixels = kHeight;
    std::string error;
    ASSERT_TRUE(host_.openWindow(ws, &error)) << error;
    window_ = &host_.window();
    events_ = std::make_unique<SdlInputSource>(*window_);
    const std::string found = xdo("search --sync --name 'Teeter XInput'");
    id_ = found.substr(0, found.find('\n'));
    ASSERT_FALSE(id_.empty()) << "the window is not on the display";
    xdo("mousemove --window " + id_ + " 5 5");
    xdo("windowfocus --sync " + id_);
  }
  void TearDown() override {
    TowerPlay::TearDown();
    events_.reset();
    host_.close();
  }
  void openScene() {
    open(kWidth, kHeight, /*tutorialDone=*/true, events_.get());
    frames(5);
  }
  // Runs an xdotool command on the virtual display; returns its output.
  std::string xdo(const std::string& args) {
    std::string out;
    const std::string command = "DISPLAY=" + host_.displayName() + " xdotool " + args + " 2>/dev/null";
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    return out;
  }
  // Frames of 1/60 s, with a short real pause each, so that the X events sent meanwhile are
  // read in order.
  void run(double gameRealSeconds) {
    const int n = std::max(1, int(gameRealSeconds * 60 + 0.5));
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frames(1);
    }
  }
  // Frames until `done` holds, at most `gameRealSeconds` of them.
  template <class F>
  bool runUntil(F done, double gameRealSeconds) {
    for (int i = 0; i < int(gameRealSeconds * 60) && !done(); ++i) run(1.0 / 60);
    return done();
  }
  // X window coordinates of a screen point (y from the top).
  static std::string at(Vec2 p) {
    return std::to_string(int(p.x + 0.5f)) + " " + std::to_string(int(float(kHeight) - p.y + 0.5f));
  }
  void click(const std::string& name) {
    xdo("mousemove --window " + id_ + " " + at(centreOf(name)) + " click 1");
    run(0.2);
  }
  void key(const char* name) {
    xdo(std::string("key ") + name);
    run(0.15);
  }
  std::string text(const char* name) {
    GameObject* o = scene().findByName(name);
    return o && o->get<Label>() ? o->get<Label>()->text() : std::string("<none>");
  }
  towerKeyboardHand& hand() { return *gc()->gameObject().get<towerKeyboardHand>(); }

  test::VirtualWindow host_;
  SdlWindow* window_ = nullptr;
  std::unique_ptr<SdlInputSource> events_;
  std::string id_;
};

TEST_F(XInput, TheSeatsAreNamedAndEscapePausesTheMatch) {
  openScene();
  EXPECT_EQ(text("Seats"), "You \u00b7 Computer");
  click("Players plus");
  EXPECT_EQ(text("Seats"), "You \u00b7 Computer") << "two players: you and the computer";
  click("Players plus");
  EXPECT_EQ(text("Seats"), "Player 1 \u00b7 Computer \u00b7 Player 3");
  click("Start");
  ASSERT_EQ(gc()->gameStatus, GameStatus::Playing);
  run(0.5);
  EXPECT_EQ(text("Player"), "Player 1's turn");
  key("Escape");
  EXPECT_TRUE(shown("panelOptions")) << "Esc pauses";
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 0);
  EXPECT_EQ(gc()->gameStatus, GameStatus::Playing);
  key("Escape");
  EXPECT_TRUE(shown("panelJuego")) << "Esc again resumes";
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
  key("Escape");
  click("Quit to setup");
  EXPECT_TRUE(shown("panelConfig"));
}

TEST_F(XInput, TheShopRefusesWhatTheCoinsDoNotCoverAndSaysWhy) {
  platform_.store().setInt(keys::kCoins, 120);
  openScene();
  click("Design next");
  ASSERT_TRUE(shown("panelBuyDesign"));
  EXPECT_FALSE(scene().findByName("panelBuyDesign")->get<Button>()->interactable()) << "looks disabled";
  AudioLog::instance().clear();
  click("panelBuyDesign");
  EXPECT_EQ(coins(), 120);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  EXPECT_EQ(text("Setup message"), "380 more coins needed");
  platform_.store().setInt(keys::kCoins, 500);
  run(0.1);
  AudioLog::instance().clear();
  click("panelBuyDesign");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(AudioLog::instance().count("buy"), 1u);
  EXPECT_EQ(text("Setup message"), "Design 2 is yours: 0 coins left");
  EXPECT_TRUE(scene().findByName("Start")->get<Button>()->interactable());
}

TEST_F(XInput, TheFinishScreenWaitsForTheFallenTowerAndEscapeSkipsTheWait) {
  openScene();
  click("Play alone");
  click("Start");
  run(1.5);
  // A careless pull's end: the lower floors knocked sideways.
  for (const ObjectRef& ref : gc()->allBlocks)
    if (GameObject* b = ref.get(); b && b->get<blockController>()->floorIndex <= 2)
      if (RigidBody* body = b->get<RigidBody>()) {
        body->wakeUp();
        body->addImpulse({9, 0, 7});
      }
  ASSERT_TRUE(runUntil([&] { return gc()->gameStatus == GameStatus::Finished; }, 10));
  run(0.05);
  EXPECT_FALSE(shown("panelFinish")) << "the falling tower is still in view";
  EXPECT_TRUE(ui()->watchingCollapse());
  key("Escape");
  EXPECT_TRUE(shown("panelFinish")) << "Esc: the players have seen enough";
  key("Return");
  EXPECT_EQ(gc()->gameStatus, GameStatus::Playing) << "Enter plays again";
}

TEST_F(XInput, AWholeTurnWithTheKeysAlone) {
  openScene();
  key("Return");  // the setup's start, without the mouse
  ASSERT_EQ(gc()->gameStatus, GameStatus::Playing);
  run(1.5);
  // To a block of floor 4 with the arrows.
  key("Right");
  ASSERT_TRUE(hand().cursor());
  for (int i = 0; i < 12; ++i) key("Down");
  for (int i = 0; i < 3; ++i) key("Left");
  for (int i = 0; i < 12 && hand().cursor().get()->get<blockController>()->floorIndex < 4; ++i) key("Right");
  GameObject* block = hand().cursor().get();
  ASSERT_TRUE(block);
  ASSERT_EQ(block->get<blockController>()->floorIndex, 4);
  auto* bc = block->get<blockController>();
  const Vec3 before = block->transform().position();
  // The arrow that slides it out along its length, as the camera looks.
  Vec3 out = block->transform().rotation() * Vec3{1, 0, 0};
  out.y = 0;
  out = glm::normalize(out);
  if (glm::dot(out, Vec3{1, 0, 1}) > 0) out = -out;
  auto flat = [](Vec3 v) {
    v.y = 0;
    return glm::normalize(v);
  };
  const Transform& view = camera()->transform();
  const float across = glm::dot(out, flat(view.right())), along = glm::dot(out, flat(view.forward()));
  const char* arrow = std::abs(across) > std::abs(along) ? (across > 0 ? "Right" : "Left") : (along > 0 ? "Up" : "Down");
  xdo("keydown space");
  ASSERT_TRUE(runUntil([&] { return bc->pickedUp; }, 1.5)) << "held Space picks the block up";
  xdo(std::string("keydown ") + arrow);
  runUntil([&] { return glm::length(block->transform().position() - before) > 4.0f; }, 4);
  xdo(std::string("keyup ") + arrow);
  run(0.2);
  EXPECT_EQ(bc->touchedObjects(), 0) << "slid clear of the tower";
  xdo("keyup space");
  ASSERT_TRUE(runUntil([&] { return bc->falling; }, 1)) << "letting go frees it";
  EXPECT_EQ(coins(), 2);
  EXPECT_EQ(gc()->blocksDiscard, 1);
  // And the camera turns with the keys.
  const Vec3 from = camera()->transform().position();
  xdo("keydown d");
  run(0.5);
  xdo("keyup d");
  run(0.1);
  EXPECT_GT(glm::length(camera()->transform().position() - from), 1.0f);
}

}  // namespace
}  // namespace tg
