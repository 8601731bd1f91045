// Long clips never hold up the game thread: a clip made from a recipe knows its length
// before it is made, so a run without a sound device only times its songs; with a device a
// long clip is made off the game thread, ahead of its first start where it can be, and a
// start that comes first plays once it is ready.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

// A recipe that counts its makings and notes the thread that made it.
struct CountedRecipe {
  double seconds;
  std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::thread::id> by = std::make_shared<std::thread::id>();
  AudioClipPtr clip(const char* name) const {
    auto count = made;
    auto thread = by;
    const double s = seconds;
    return makeAudioClipOnFirstUse(name, [count, thread, s] {
      ++*count;
      *thread = std::this_thread::get_id();
      return std::vector<float>(size_t(s * AudioClip::kSampleRate), 0.2f);
    }, s);
  }
};

struct AudioRun : ::testing::Test {
  Scene scene{SceneSettings{"audio"}};
  ManualFrameClock clock{1.0 / 60};
  NoInput noInput;
  std::unique_ptr<FrameLoop> loop;
  void SetUp() override { resetOverlayScene(); }
  void TearDown() override {
    closeAudioDevice();
    resetOverlayScene();
  }
  AudioSource& source() {
    AudioSource& s = scene.create("player").add<AudioSource>();
    scene.finishBuild();
    loop = std::make_unique<FrameLoop>(scene, clock, noInput);
    return s;
  }
};

TEST_F(AudioRun, WithoutADeviceASongIsTimedButNeverMade) {
  const CountedRecipe song{2.5};
  const AudioClipPtr clip = song.clip("song");
  AudioSource& player = source();
  player.setClip(clip);
  player.play();
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 2.5);
  loop->runFrames(60);
  EXPECT_TRUE(player.isPlaying());
  loop->runFrames(100);
  EXPECT_FALSE(player.isPlaying()) << "over after its length";
  EXPECT_EQ(*song.made, 0);
  EXPECT_FALSE(clip->made());
}

TEST_F(AudioRun, ClipsMadeFromTwoThreadsAtOnceAreMadeOnce) {
  const CountedRecipe song{1.0};
  const AudioClipPtr clip = song.clip("song");
  std::thread other([&] { clip->samples(); });
  const size_t here = clip->samples().size();
  other.join();
  EXPECT_EQ(*song.made, 1);
  EXPECT_EQ(here, size_t(AudioClip::kSampleRate));
  EXPECT_TRUE(clip->made());
}

TEST_F(AudioRun, WithADeviceALongClipIsMadeOffTheGameThreadAndPlaysOnceReady) {
  if (!openAudioDevice()) GTEST_SKIP() << "no audio device";
  const CountedRecipe song{3.0};
  const AudioClipPtr clip = song.clip("song");
  AudioSource& player = source();
  player.setClip(clip);  // made ahead from here
  player.play();         // and heard as soon as it is ready
  EXPECT_TRUE(player.isPlaying()) << "its time runs from the start, made or not";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!clip->made() && std::chrono::steady_clock::now() < until) {
    loop->runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  loop->runFrames(2);  // the ready voice starts at the start of a frame
  ASSERT_TRUE(clip->made());
  EXPECT_EQ(*song.made, 1);
  EXPECT_NE(*song.by, std::this_thread::get_id()) << "not made by the game thread";
}

TEST(SoundLibrary, EveryClipsLengthIsKnownBeforeItIsMadeAndIsWhatItMakes) {
  for (const std::string& name : SoundLibrary::names()) {
    const AudioClipPtr clip = SoundLibrary::get(name);
    ASSERT_NE(clip, nullptr) << name;
    const double before = clip->lengthSeconds();
    EXPECT_DOUBLE_EQ(before, double(clip->samples().size()) / AudioClip::kSampleRate) << name;
  }
}

}  // namespace
}  // namespace tg
