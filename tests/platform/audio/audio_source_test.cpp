// Audio sources run in headless scenes: one-shots overlap, a song plays for its length in
// real time, muting keeps it playing silently, inactive and destroyed sources fall silent,
// and the log says what was played.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_log.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/behaviour.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

AudioClipPtr tone(const std::string& name, double seconds) {
  return makeAudioClip(name, std::vector<float>(size_t(seconds * AudioClip::kSampleRate), 0.1f));
}

// Plays a list of songs one after the other, as the tower's controller does every frame.
struct SongCycler : BehaviourOf<SongCycler> {
  std::vector<AudioClipPtr> songs;
  AudioSource* player = nullptr;
  int index = -1;
  void onFrame() override {
    if (songs.empty() || player->isPlaying()) return;
    index = (index + 1) % int(songs.size());
    player->setClip(songs[size_t(index)]);
    player->play();
  }
};

struct AudioScene : ::testing::Test {
  static constexpr double kFrame = 1.0 / 60;
  Scene scene{SceneSettings{"audio"}};
  ManualFrameClock clock{kFrame};
  NoInput noInput;
  std::unique_ptr<FrameLoop> loop;

  void SetUp() override {
    resetOverlayScene();
    AudioLog::instance().clear();
  }
  void TearDown() override { resetOverlayScene(); }
  void start() {
    scene.finishBuild();
    loop = std::make_unique<FrameLoop>(scene, clock, noInput);
  }
  void runSeconds(double s) { loop->runFrames(int(std::lround(s / kFrame))); }
  const std::deque<AudioLogEntry>& log() const { return AudioLog::instance().entries(); }
};

TEST_F(AudioScene, OneShotsOverlapAndLeaveTheSongAlone) {
  AudioSource& sfx = scene.create("controller").add<AudioSource>();
  start();
  const AudioClipPtr click = SoundLibrary::get("click");
  sfx.playOneShot(click);
  sfx.playOneShot(click);
  sfx.playOneShot(SoundLibrary::get("coins"));
  sfx.playOneShot(nullptr);  // a clip the scene did not set: nothing
  EXPECT_FALSE(sfx.isPlaying()) << "one-shots are not the source's song";
  ASSERT_EQ(log().size(), 3u);
  EXPECT_EQ(AudioLog::instance().clips(), (std::vector<std::string>{"click", "click", "coins"}));
  EXPECT_EQ(log()[0].source, "controller");
  EXPECT_FALSE(log()[0].muted);
  EXPECT_FALSE(log()[0].song);
}

TEST_F(AudioScene, ASongPlaysForItsLengthInRealTimeWhateverTheTimeScale) {
  AudioSource& music = scene.create("music").add<AudioSource>();
  start();
  scene.setTimeScale(0);  // a paused game keeps its music
  music.setClip(tone("tune", 1.0));
  EXPECT_FALSE(music.isPlaying()) << "setting a clip does not start it";
  music.play();
  EXPECT_TRUE(music.isPlaying());
  runSeconds(0.95);
  EXPECT_TRUE(music.isPlaying());
  runSeconds(0.1);
  EXPECT_FALSE(music.isPlaying());

  music.play();
  runSeconds(0.5);
  music.play();  // from the start again
  runSeconds(0.9);
  EXPECT_TRUE(music.isPlaying());
  music.stop();
  EXPECT_FALSE(music.isPlaying());

  music.setLoop(true);
  music.play();
  runSeconds(3);
  EXPECT_TRUE(music.isPlaying());
  music.setClip(tone("other", 1.0));
  EXPECT_FALSE(music.isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioScene, AMutedSourceKeepsPlayingSilently) {
  GameObject& o = scene.create("Music_Source");
  AudioSource& music = o.add<AudioSource>();
  start();
  music.setClip(tone("song", 2.0));
  music.play();
  runSeconds(0.5);
  music.setMute(true);
  EXPECT_TRUE(music.mute());
  EXPECT_TRUE(music.isPlaying()) << "muting does not stop the song";
  music.playOneShot(tone("blip", 0.1));
  runSeconds(1.0);
  music.setMute(false);
  EXPECT_TRUE(music.isPlaying());
  runSeconds(0.6);
  EXPECT_FALSE(music.isPlaying()) << "the song ended on time although muted for most of it";

  music.setMute(true);
  music.play();
  ASSERT_EQ(log().size(), 3u);
  EXPECT_FALSE(log()[0].muted);
  EXPECT_TRUE(log()[0].song);
  EXPECT_TRUE(log()[1].muted);
  EXPECT_EQ(log()[1].clip, "blip");
  EXPECT_TRUE(log()[2].muted);
  EXPECT_EQ(AudioLog::instance().clips(true), (std::vector<std::string>{"song"}));
  EXPECT_NEAR(log()[1].realSeconds, 0.5, 1e-6);
}

TEST_F(AudioScene, SongsPlayInTurnEachForItsLength) {
  GameObject& controller = scene.create("gameController");
  AudioSource& player = scene.create("songsPlayer").add<AudioSource>();
  SongCycler& cycler = controller.add<SongCycler>();
  cycler.songs = {tone("a", 1.0), tone("b", 0.5), tone("c", 2.0)};
  cycler.player = &player;
  start();
  player.setMute(true);  // the music switch off: the songs still advance
  runSeconds(7.2);
  std::vector<std::string> order;
  std::vector<double> at;
  for (const AudioLogEntry& e : log()) {
    order.push_back(e.clip);
    at.push_back(e.realSeconds);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
  // Each song starts in the frame its predecessor ended; the first frame is at 1/60 s.
  const double expected[] = {0, 1.0, 1.5, 3.5, 4.5, 5.0, 7.0};
  for (size_t i = 0; i < at.size() && i < 7; ++i) EXPECT_NEAR(at[i], expected[i] + kFrame, 0.5 * kFrame) << i;
}

TEST_F(AudioScene, InactiveAndDestroyedSourcesFallSilent) {
  GameObject& panel = scene.create("panel");
  AudioSource& src = scene.create("source", &panel).add<AudioSource>();
  GameObject& tmpl = scene.createTemplate("prefab");
  AudioSource& prefabSource = tmpl.add<AudioSource>();
  start();
  src.setClip(tone("song", 5));
  src.play();
  panel.setActive(false);
  EXPECT_FALSE(src.isPlaying()) << "deactivating stops the song";
  src.play();
  src.playOneShot(tone("click", 0.1));
  EXPECT_FALSE(src.isPlaying());
  panel.setActive(true);
  src.play();
  EXPECT_TRUE(src.isPlaying());

  prefabSource.setClip(tone("never", 1));
  prefabSource.play();  // a template is not in the running scene
  EXPECT_FALSE(prefabSource.isPlaying());

  GameObject& copy = scene.instantiate(tmpl);
  AudioSource* copied = copy.get<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip()->name(), "never");
  copied->play();
  EXPECT_TRUE(copied->isPlaying());
  scene.destroy(&copy);
  runSeconds(0.1);
  EXPECT_EQ(AudioLog::instance().clips(), (std::vector<std::string>{"song", "song", "never"}));
}

TEST_F(AudioScene, VolumeStaysWithinBounds) {
  AudioSource& src = scene.create("s").add<AudioSource>();
  start();
  src.setVolume(2);
  EXPECT_EQ(src.volume(), 1);
  src.setVolume(-1);
  EXPECT_EQ(src.volume(), 0);
  src.setVolume(std::nanf(""));
  EXPECT_EQ(src.volume(), 0);
  src.playOneShot(tone("x", 0.1), std::nanf(""));
  EXPECT_EQ(log().size(), 1u);
}

// With a device open (SDL's dummy driver in tests) the same calls are heard; timing and
// the log are the same as without one.
TEST_F(AudioScene, TheMixerDeviceTakesTheSameCalls) {
  if (!openAudioDevice()) GTEST_SKIP() << "no audio device";
  EXPECT_TRUE(audioOutput().hasDevice());
  AudioSource& src = scene.create("s").add<AudioSource>();
  start();
  src.setClip(SoundLibrary::get("click"));
  src.play();
  for (int i = 0; i < 40; ++i) src.playOneShot(SoundLibrary::get("bubble"));  // more than the channels
  src.setMute(true);
  src.setVolume(0.5f);
  runSeconds(0.1);
  EXPECT_FALSE(src.isPlaying());
  src.play();
  closeAudioDevice();  // the source's voices are gone with the device
  src.stop();
  EXPECT_FALSE(audioOutput().hasDevice());
  EXPECT_EQ(log().size(), 42u);
}

}  // namespace
}  // namespace tg
