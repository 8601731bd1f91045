// The sounds made in code: every name the games use exists, each is a sensible, clean
// clip, and a clip is made once and shared.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/sound_library.h"

namespace tg {
namespace {

// Looks up each named clip and measures its samples against one row of limits, then checks the
// library's list as a whole. A row holds a name and a range of seconds, and the parameterized test
// runs once per row. The rows and the count in the list test are kept by hand, so a new clip needs
// both changed.
struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
};
// Found by argument-dependent lookup, so it must stay in the namespace of Expected.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name << " (" << e.minSeconds << " to " << e.maxSeconds << " s)"; }

class SoundClips : public ::testing::TestWithParam<Expected> {};

TEST_P(SoundClips, IsAudibleCleanAndOfAFittingLength) {
  const Expected e = GetParam();
  const AudioClipPtr clip = SoundLibrary::get(e.name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), e.name);
  EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
  EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
  float peak = 0;
  double energy = 0;
  for (float s : clip->samples()) {
    // Must come before the peak: std::max(peak, NaN) keeps the old peak, so a NaN would pass
    // unseen.
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
    energy += double(s) * s;
  }
  EXPECT_LE(peak, 0.75f) << "room left so overlapping sounds do not clip";
  // Root mean square, so one loud sample in a long silence does not count as audible.
  EXPECT_GT(std::sqrt(energy / double(clip->samples().size())), 0.01) << "audible";
  EXPECT_LT(std::fabs(clip->samples().front()), 0.01f) << "starts without a click";
  EXPECT_LT(std::fabs(clip->samples().back()), 0.01f) << "ends without a click";
  // Compares the pointers, so an equal clip made afresh would fail.
  EXPECT_EQ(SoundLibrary::get(e.name), clip) << "made once, then shared";
}

INSTANTIATE_TEST_SUITE_P(
    All, SoundClips,
    ::testing::Values(Expected{"click", 0.02, 0.2}, Expected{"clickBack", 0.02, 0.2}, Expected{"denied", 0.1, 0.6},
                      Expected{"pickBlock", 0.05, 0.4}, Expected{"bubble", 0.05, 0.4}, Expected{"coins", 0.2, 1.0},
                      Expected{"coinCount", 0.1, 0.6}, Expected{"ticTac", 1.0, 4.0}, Expected{"bomb", 0.5, 3.0},
                      Expected{"fanfare", 0.8, 3.0}, Expected{"buy", 0.2, 1.0}, Expected{"song1", 4, 20},
                      Expected{"song2", 4, 20}, Expected{"song3", 4, 20}),
    [](const ::testing::TestParamInfo<Expected>& i) { return std::string(i.param.name); });

TEST(SoundLibrary, ListsEveryClipAndKnowsNoOthers) {
  EXPECT_EQ(SoundLibrary::names().size(), 14u);
  for (const std::string& n : SoundLibrary::names()) EXPECT_NE(SoundLibrary::get(n), nullptr) << n;
  // Lookup is case-sensitive, and an unknown name gives null.
  EXPECT_EQ(SoundLibrary::get("Click"), nullptr);
  EXPECT_EQ(SoundLibrary::get(""), nullptr);
}

TEST(SoundLibrary, SongsAreDifferentTunes) {
  const AudioClipPtr a = SoundLibrary::get("song1"), b = SoundLibrary::get("song2"), c = SoundLibrary::get("song3");
  EXPECT_NE(a->samples(), b->samples());
  EXPECT_NE(b->samples(), c->samples());
}

}  // namespace
}  // namespace tg
