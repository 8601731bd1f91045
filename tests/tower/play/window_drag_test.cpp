// The real windowed program under a virtual X display, played with real X input events
// (xdotool): the tower game opens, a match starts from the setup screen, the mouse pulls a
// block out of the tower, and the stored coins grow by the turn's 2. Where to press and
// drag is worked out on the same scene run headless at the window's size. Skipped when
// Xvfb or xdotool is not installed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/store/sqlite_preference_store.h"
#include "tests/support/virtual_display.h"
#include "tests/tower/play/tower_play_fixture.h"

namespace tg {
namespace {

// Small, so that software drawing keeps up on a loaded machine.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

using test::VirtualDisplay;

// Runs a shell command with the display set; returns its output.
std::string run(const std::string& display, const std::string& command) {
  const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(full.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

class WindowDrag : public TowerPlay {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    dataDir_ = std::filesystem::temp_directory_path() / ("tg-window-drag-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override {
    if (program_ > 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
    TowerPlay::TearDown();
    std::filesystem::remove_all(dataDir_);
  }
  int storedInt(std::string_view key, bool* present = nullptr) {
    StoreSettings s;
    s.directory = dataDir_;
    auto opened = SqlitePreferenceStore::open(s);
    if (present) *present = opened.store && opened.store->hasKey(key);
    return opened.store ? opened.store->getInt(key) : -1;
  }
  // Waits until `done` holds, looking every half second; false after `seconds`.
  template <class F>
  static bool waitFor(F done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return done();
  }
  void seed() {
    StoreSettings s;
    s.directory = dataDir_;
    auto opened = SqlitePreferenceStore::open(s);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->setInt(keys::kTutorialDone, 1);
    opened.store->setInt(keys::kCoins, 10);
  }
  void launch(const std::string& display) {
    program_ = fork();
    if (program_ == 0) {
      unsetenv("SDL_VIDEODRIVER");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
      // The X, D-Bus and Mesa libraries keep a few allocations to the end, which a
      // leak-checking build would blame on the program; its leaks are checked headless.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string options = (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      const std::string dir = dataDir_.string();
      const std::string w = "windowWidthPixels=" + std::to_string(kWidth);
      const std::string h = "windowHeightPixels=" + std::to_string(kHeight);
      execl(TG_BINARY, TG_BINARY, "--game", "tower", "--data-dir", dir.c_str(), "--seed", "3", "--set", w.c_str(), "--set",
            h.c_str(), "--set", "sandboxFillPercent=0", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  bool exitedWithin(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(program_, &status, WNOHANG) == program_) {
        program_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // X coordinates inside the window (y from the top).
  static std::string at(Vec2 screen) {
    return std::to_string(int(screen.x + 0.5f)) + " " + std::to_string(int(float(kHeight) - screen.y + 0.5f));
  }

  std::filesystem::path dataDir_;
  pid_t program_ = -1;
};

TEST_F(WindowDrag, TheMousePullsABlockOutAndTheCoinsGrowByTwo) {
  // The same scene headless, at the window's size, tells where everything is.
  open(kWidth, kHeight);
  const Vec2 alone = centreOf("Play alone");
  const Vec2 start = centreOf("Start");
  startMatch();
  seconds(2);
  GameObject* block = pullableBlock(8);
  ASSERT_TRUE(block);
  const Vec3 from = block->transform().position();
  const float depth = camera()->worldToScreen(from, scene().screenSize()).z;
  const Vec3 out = outward(*block);
  std::vector<Vec2> path;
  for (int i = 0; i <= 24; ++i) path.push_back(dragPointFor(from + out * (4.8f * float(i) / 24), depth));

  seed();
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "the virtual display did not start";
  launch(display.name());
  const std::string window = run(display.name(), "timeout 30 xdotool search --sync --name 'Teeter'");
  ASSERT_FALSE(window.empty()) << "the window never appeared";
  const std::string id = window.substr(0, window.find('\n'));
  const std::string xdo = "xdotool ";
  auto mouse = [&](const std::string& what) { run(display.name(), xdo + what); };
  // Generous waits: under a loaded machine the software-drawn frames come slowly, and game
  // time then runs slower than real time (a frame counts at most 0.1 s). The match
  // controller's first frame writes the first-start preferences: the setup screen is up.
  ASSERT_TRUE(waitFor([&] {
    bool present = false;
    storedInt(keys::kInstallDate, &present);
    return present;
  }, 90)) << "the tower scene never started";
  std::this_thread::sleep_for(std::chrono::seconds(1));

  mouse("mousemove --window " + id + " " + at(alone) + " click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  mouse("mousemove --window " + id + " " + at(start) + " click 1");
  std::this_thread::sleep_for(std::chrono::seconds(5));  // the camera settles at its height

  mouse("mousemove --window " + id + " " + at(path.front()) + " mousedown 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // the hold: picked up
  for (const Vec2& p : path) {
    mouse("mousemove --window " + id + " " + at(p));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  mouse("mouseup 1");
  EXPECT_TRUE(waitFor([&] { return storedInt(keys::kCoins) == 12; }, 20)) << "the turn paid its 2 coins";

  kill(program_, SIGTERM);  // a quit request, as closing the window
  ASSERT_TRUE(exitedWithin(20)) << "the program did not quit";
  EXPECT_EQ(storedInt(keys::kCoins), 12);
}

}  // namespace
}  // namespace tg
