// Songs play in list order and start over; sound effects play only with "Sound_SFX" on.
#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "tests/tower/rules/tower_fixture.h"

namespace tg::testing {
namespace {

using Sounds = TowerRigTest;

// Reads the audio log to see what the controller played. The log is one shared instance, so it is
// cleared before build, which already starts the first song.
TEST_F(Sounds, SongsPlayInTurnAndEffectsFollowTheirSwitch) {
  AudioLog::instance().clear();
  build();
  std::vector<std::string> songs;
  for (const AudioLogEntry& e : AudioLog::instance().entries())
    if (e.song) songs.push_back(e.clip);
  ASSERT_EQ(songs, std::vector<std::string>{"song1"}) << "the first song starts at once";
  // Each stop needs a frame after it, in which the controller finds the player silent and starts
  // the next song.
  gc->songsPlayer->stop();  // as when a song ends
  frames(1);
  gc->songsPlayer->stop();
  frames(1);
  gc->songsPlayer->stop();
  frames(1);
  // The list is gathered again from the whole log, so one start and three stops give four entries,
  // the last wrapping round to song1.
  songs.clear();
  for (const AudioLogEntry& e : AudioLog::instance().entries())
    if (e.song) songs.push_back(e.clip);
  EXPECT_EQ(songs, (std::vector<std::string>{"song1", "song2", "song3", "song1"}));

  gc->audioClick();
  EXPECT_EQ(AudioLog::instance().count("click"), 0u) << "effects start off";
  prefs().setInt(keys::kSoundEffects, 1);
  gc->audioClick();
  gc->audioBuy();
  EXPECT_EQ(AudioLog::instance().count("click"), 1u);
  EXPECT_EQ(AudioLog::instance().count("buy"), 1u);
  prefs().setInt(keys::kSoundEffects, 2);
  gc->audioCoinCount();
  EXPECT_EQ(AudioLog::instance().count("coinCount"), 0u) << "only 1 means on";
}

}  // namespace
}  // namespace tg::testing
