// The player is told once, plainly, while progress cannot be saved, and told again when it is:
// a strip in the overlay, above whatever scene runs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/store/save_notice.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_lock_holder.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

// Runs the notice in a frame loop on a hand-driven clock and reads the strip's text after chosen
// numbers of frames. The notice asks a source function for the current problem. In the first test
// that is a plain member the test sets, in the second a real WriteBehindStore whose file is locked
// by another holder. The overlay scene outlives a single test, so it is reset both before and
// after each one.
struct SaveNoticeStrip : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{0.1};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  SaveProblem problem = SaveProblem::None;
  SaveNotice* notice = nullptr;

  void SetUp() override {
    resetOverlayScene();
    scene.finishBuild();
  }
  void TearDown() override { resetOverlayScene(); }
  // The pointer is borrowed from the object that openSaveNotice made and must not be used once the
  // overlay is reset.
  void open(std::function<SaveProblem()> source) {
    notice = openSaveNotice(std::move(source)).get()->get<SaveNotice>();
    ASSERT_NE(notice, nullptr);
  }
  std::string shown() const { return notice->shownText(); }
};

TEST_F(SaveNoticeStrip, ShowsTheProblemWhileItLastsAndThenThatProgressIsSaved) {
  // The lambda reads the member at each call, so assigning problem later is enough to change what
  // the strip sees.
  open([this] { return problem; });
  loop.runFrames(5);
  EXPECT_EQ(shown(), "") << "nothing to tell while saving works";

  problem = SaveProblem::Locked;
  loop.runFrame();
  EXPECT_EQ(shown(), "Progress can't be saved right now: another program is using the save file");
  // Comparing text alone would miss a strip that sets the same words again in every frame. The
  // stamp shows that nothing was touched.
  const uint64_t changes = overlayScene().changeStamp();
  loop.runFrames(50);
  EXPECT_EQ(shown(), "Progress can't be saved right now: another program is using the save file");
  EXPECT_EQ(overlayScene().changeStamp(), changes) << "told once: the strip stays as it is while the problem lasts";

  problem = SaveProblem::DiskFull;
  loop.runFrame();
  EXPECT_EQ(shown(), "Progress can't be saved: the disk is full") << "a new cause is told";
  problem = SaveProblem::Unwritable;
  loop.runFrame();
  EXPECT_EQ(shown(), "Progress can't be saved: the save file can't be written");

  problem = SaveProblem::None;
  loop.runFrame();
  EXPECT_EQ(shown(), "Progress saved");
  loop.runFrames(25);  // 2.5 s of real time
  EXPECT_EQ(shown(), "Progress saved");
  // Together with the 25 frames before, this makes 3.5 s, so the message has to end between 2.5
  // and 3.5 s.
  loop.runFrames(10);
  EXPECT_EQ(shown(), "") << "the good news goes after a few seconds";
  loop.runFrames(10);
  EXPECT_EQ(shown(), "");
}

TEST_F(SaveNoticeStrip, TheRealStoreUnderAHeldLockIsToldAndItsRecoveryToo) {
  testing::TempDirectory dir;
  StoreSettings settings;
  settings.directory = dir.path();
  auto opened = SqlitePreferenceStore::open(settings);
  ASSERT_TRUE(opened.ok()) << opened.error;
  WriteBehindStore store(std::move(opened.store));  // told after a second of failing
  // The store is captured by reference and dies with the test body, so no frame may run after
  // that.
  open([&store] { return store.problem(); });

  auto other = std::make_unique<testing::LockHolder>(dir.path() / "preferences.db");
  ASSERT_TRUE(other->holding());
  store.addInt("POINTS", 45);
  loop.runFrame();
  EXPECT_EQ(shown(), "") << "a failure of a moment is not told";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The store's second of failing passes in real time, not on the frame clock, so the loop sleeps
  // between frames. The deadline of 20 s is shared with the wait below and keeps a failure from
  // hanging the test.
  while (shown().empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.runFrame();
  }
  EXPECT_EQ(shown(), "Progress can't be saved right now: another program is using the save file");

  ASSERT_TRUE(other->release());
  // The wait comes before the frame, so a single frame is enough for the strip to see that the
  // problem is over.
  while (!store.allSaved() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  loop.runFrame();
  EXPECT_EQ(shown(), "Progress saved");
  EXPECT_EQ(store.disk().getInt("POINTS"), 45);
}

}  // namespace
}  // namespace tg
