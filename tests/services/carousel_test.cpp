// The promotion carousel in a running headless scene, its real-time cycle driven by the test
// frame clock: the order and timing of entries at any game speed, deactivation in the middle
// of an entry, fades of length 0 and lists that do not fit together.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/scene.h"
#include "services/self_ads_carroussel.h"
#include "tests/support/test_platform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/video/video_player.h"

namespace tg {
namespace {

// Runs the carousel component on a hand-built panel and checks what the label, picture and player
// show after each frame. build() makes the objects and fills the lists but leaves the scene
// unfinished, so a test can still alter them before finishBuild() starts the cycle. runUntil()
// then steps the loop and record() condenses the frames into Shown stretches, one for each
// uninterrupted showing of an entry. The tests compare the order and lengths of those stretches
// with the fade and hold times, with a tolerance counted in frames.
constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 2.5 * kFrame;  // a fade may take one frame more than its length

// Every call makes a separate clip object, so comparing the player's clip pointer with an element
// of the carousel's list tells exactly which entry is playing.
VideoClipPtr clip(const std::string& name) {
  return std::make_shared<const VideoClip>(name, 2, 10, [](int) { return ImageData::make(1, 1); });
}

// One stretch of time in which the label showed the same entry.
struct Shown {
  std::string name;
  double from = 0, until = 0;               // real seconds
  // -1 means the entry never reached full alpha, which opaqueLength() turns into 0 rather than a
  // difference of two placeholders.
  double opaqueFrom = -1, opaqueUntil = -1;  // while fully visible
  // Measured from the first recorded frame to the last, so it comes out about one frame short: 180
  // frames of a 3 second entry span 179 steps, or 2.98 s. kSlack absorbs this.
  double length() const { return until - from; }
  double opaqueLength() const { return opaqueFrom < 0 ? 0 : opaqueUntil - opaqueFrom; }
};

class Carousel : public ::testing::Test {
 protected:
  Carousel() { loop.setUseOverlay(false); }

  // A panel with its picture, name label and player; the lists have `entries` entries.
  void build(int entries, float fade, float show) {
    GameObject& panel = scene.create("Carousel");
    panel.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {600, 300});
    GameObject& icon = scene.create("Icon", &panel);
    icon.add<RectTransform>().at({0.5f, 0.5f}, {-150, 0}, {200, 200});
    image = &icon.add<Image>();
    // The colours differ from white and from each other so that a fade which overwrites red, green
    // or blue is noticed; record() looks for green 0.8 here and 0.4 on the label. Alpha starts at
    // 1, so a transparent panel must be the carousel's doing.
    image->setColor(Color{0.9f, 0.8f, 0.7f, 1});
    GameObject& name = scene.create("Name", &panel);
    name.add<RectTransform>().at({0.5f, 0.5f}, {120, 0}, {300, 80});
    label = &name.add<Label>();
    label->setColor(Color{0.2f, 0.4f, 0.6f, 1});
    player = &panel.add<VideoPlayer>();
    player->setTarget(image);
    carousel = &panel.add<selfAdsCarroussel>();
    for (int i = 0; i < entries; ++i) {
      carousel->URLs.push_back("com.example.game" + std::to_string(i));
      carousel->videos.push_back(clip("clip" + std::to_string(i)));
      carousel->names.push_back("Game " + std::to_string(i));
    }
    carousel->fadeDuration = fade;
    carousel->showDuration = show;
    carousel->vPlayer = player;
    carousel->iconHolder = image;
    carousel->nameHolder = label;
    panelObject = &panel;
  }

  double now() const { return scene.time().realSeconds; }

  // Runs until `seconds` of real time have passed since the scene started, recording what the
  // panel showed while it was active.
  void runUntil(double seconds) {
    // Half a frame of tolerance keeps rounding in the summed time from adding a frame. For 0.5 s
    // the loop stops once now() reaches 0.4917, so a thirtieth frame that lands a hair below 0.5
    // is still the last one.
    while (now() < seconds - kFrame / 2) {
      loop.runFrame();
      // Time goes on while the panel is inactive, but nothing is recorded, so the last stretch
      // ends at the last frame in which the panel was active.
      if (!panelObject->activeInHierarchy()) continue;
      record();
    }
  }
  void record() {
    const std::string& text = label->text();
    const float a = label->color().a;
    EXPECT_EQ(image->color().a, a) << "picture and name fade together";
    EXPECT_FLOAT_EQ(label->color().g, 0.4f) << "fades change alpha only";
    EXPECT_FLOAT_EQ(image->color().g, 0.8f) << "fades change alpha only";
    // A change of name opens a new stretch. The restarted flag is needed because a resumed entry
    // has the same name as the interrupted one; without it both would merge into one stretch that
    // also spans the inactive time.
    if (shown.empty() || shown.back().name != text || restarted) shown.push_back(Shown{text, now(), now()});
    restarted = false;
    Shown& s = shown.back();
    s.until = now();
    if (a == 1.0f) {
      if (s.opaqueFrom < 0) s.opaqueFrom = now();
      s.opaqueUntil = now();
    }
    const size_t index = size_t(carousel->currentIndex());
    // The cast turns a negative index into a huge one, so this single check covers both ends
    // before the lists are read. On failure it leaves record() only, not the test that called it.
    ASSERT_LT(index, carousel->videos.size());
    EXPECT_EQ(player->clip(), carousel->videos[index]) << "the player plays the entry named";
    EXPECT_EQ(text, carousel->names[index]);
  }
  void setActive(bool active) {
    panelObject->setActive(active);
    if (active) restarted = true;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Shown& s : shown) out.push_back(s.name);
    return out;
  }
  // The count covers the whole scene, not just this component. Expecting 1 therefore fails if a
  // restart leaves an older cycle running beside the new one.
  size_t carouselCycles() { return carousel->cycling() ? scene.sequences().count() : 0; }

  // Members are built in this order and destroyed in reverse: the platform outlives the scene, and
  // the loop, which is given the scene, clock and input, comes after all three.
  ScopedTestPlatform platform;
  Scene scene;
  ManualFrameClock clock{kFrame};
  NoInput input;
  FrameLoop loop{scene, clock, input};
  GameObject* panelObject = nullptr;
  Image* image = nullptr;
  Label* label = nullptr;
  VideoPlayer* player = nullptr;
  selfAdsCarroussel* carousel = nullptr;
  std::vector<Shown> shown;
  bool restarted = false;
};

// ---- the cycle at any game speed ----

class CarouselAtTimeScale : public Carousel, public ::testing::WithParamInterface<double> {};

TEST_P(CarouselAtTimeScale, ThreeEntriesCycleInRealTime) {
  build(3, 0.5f, 2);
  scene.finishBuild();
  scene.setTimeScale(GetParam());
  // An entry takes 0.5 + 2 + 0.5 = 3 s, so four are complete at 12 s and the fifth is cut off at
  // 13.5 s. That is why the loop below leaves out the last stretch.
  runUntil(13.5);
  ASSERT_EQ(names(), (std::vector<std::string>{"Game 0", "Game 1", "Game 2", "Game 0", "Game 1"}));
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].name);
    EXPECT_NEAR(shown[i].length(), 3.0, kSlack) << "fade in, hold, fade out";
    EXPECT_NEAR(shown[i].opaqueLength(), 2.0, kSlack) << "held fully visible";
    EXPECT_NEAR(shown[i].opaqueFrom - shown[i].from, 0.5, kSlack) << "faded in";
  }
  EXPECT_EQ(carouselCycles(), 1u);
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, CarouselAtTimeScale, ::testing::Values(1.0, 3.5, 0.0),
                         [](const ::testing::TestParamInfo<double>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a value such as 3.5 cannot be used as it is.
                           return p.param == 1.0 ? std::string("NormalSpeed")
                                  : p.param == 0.0 ? std::string("Paused")
                                                      : std::string("TowerSpeed");
                         });

TEST_F(Carousel, ASingleEntryFadesInAndOutAgainAndAgain) {
  build(1, 0.5f, 2);
  scene.finishBuild();
  int fadesIn = 0;
  float previous = label->color().a;
  while (now() < 8.9) {
    loop.runFrame();
    const float a = label->color().a;
    // With one entry the name never changes, so record() would see a single endless stretch.
    // Counting the moments when alpha arrives at 1 separates the rounds instead; the next one
    // would come at 9.5 s, after the loop has ended.
    if (a == 1.0f && previous < 1.0f) ++fadesIn;
    previous = a;
    EXPECT_EQ(label->text(), "Game 0");
  }
  EXPECT_EQ(fadesIn, 3) << "at 0.5, 3.5 and 6.5 seconds";
}

// Each step of a fade is drawn with a new picture of the clip rather than in a frame of its
// own: between two of the clip's frames the alpha stays, except for the last step of a fade.
TEST_F(Carousel, FadeStepsComeWithTheClipsFrames) {
  build(1, 0.5f, 2);  // fade in to 0.5 s, hold to 2.5 s, fade out to 3 s; a new clip frame every 0.1 s
  scene.finishBuild();
  int steps = 0, stepsBetweenClipFrames = 0;
  float previousAlpha = label->color().a;
  int previousFrame = player->currentFrame();
  while (now() < 3.2) {
    loop.runFrame();
    const float a = label->color().a;
    const int frame = player->currentFrame();
    if (a != previousAlpha) {
      ++steps;
      // Alpha 0 and 1 are left out because the step that completes a fade may fall between two
      // clip frames.
      if (frame == previousFrame && a != 0.0f && a != 1.0f) ++stepsBetweenClipFrames;
    }
    previousAlpha = a;
    previousFrame = frame;
  }
  EXPECT_EQ(stepsBetweenClipFrames, 0);
  EXPECT_GE(steps, 8) << "each fade still moves in steps";
  // A 0.5 s fade meets about five clip frames and adds its closing step. Two whole fades and the
  // start of a third fit into 3.2 s, whereas a step in every frame would give about 30 for one
  // fade alone.
  EXPECT_LE(steps, 14) << "about six steps a fade, not one a frame";
}

// ---- deactivation in the middle of an entry ----

struct Interruption {
  const char* name;
  double deactivateAt;  // real seconds; entry 1 runs from 3 to 6
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class CarouselInterrupted : public Carousel, public ::testing::WithParamInterface<Interruption> {};

TEST_P(CarouselInterrupted, ResumesAtTheInterruptedEntryWithOneCycle) {
  build(3, 0.5f, 2);
  scene.finishBuild();
  runUntil(GetParam().deactivateAt);
  ASSERT_EQ(shown.back().name, "Game 1");
  setActive(false);
  EXPECT_FALSE(carousel->cycling()) << "deactivation ends the cycle";
  runUntil(GetParam().deactivateAt + 1.0);
  setActive(true);
  EXPECT_EQ(label->text(), "Game 1");
  EXPECT_LE(label->color().a, kFrame / 0.5 + 1e-6) << "starts transparent; the first fade step runs at once";
  // Taken before any frame runs after the restart, so it is the index the resumed stretch will
  // get; the interrupted one sits just before it, hence the -1 in the slice below.
  const size_t resumed = shown.size();
  // 7.5 s after the restart cover entry 1 from 0 to 3 s, entry 2 from 3 to 6 s and half of entry
  // 0.
  runUntil(GetParam().deactivateAt + 1.0 + 7.5);
  const std::vector<std::string> all = names();
  ASSERT_EQ(std::vector<std::string>(all.begin() + long(resumed) - 1, all.end()),
            (std::vector<std::string>{"Game 1", "Game 1", "Game 2", "Game 0"}))
      << "entry 1 again, in full, then on in order";
  for (size_t i = resumed; i + 1 < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].name);
    EXPECT_NEAR(shown[i].length(), 3.0, kSlack) << "no second cycle cuts an entry short";
    EXPECT_NEAR(shown[i].opaqueLength(), 2.0, kSlack);
  }
  EXPECT_EQ(carouselCycles(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, CarouselInterrupted,
                         ::testing::Values(Interruption{"DuringFadeIn", 3.25}, Interruption{"DuringHold", 4.5},
                                           Interruption{"DuringFadeOut", 5.75}),
                         [](const ::testing::TestParamInfo<Interruption>& p) { return std::string(p.param.name); });

TEST_F(Carousel, RepeatedQuickToggles_NeverRunTwoCycles) {
  build(3, 0.5f, 2);
  scene.finishBuild();
  for (int i = 0; i < 5; ++i) {
    // 0.7 s gets past the fade-in but far from the 3 s an entry needs. The five rounds add up to
    // 3.5 s, so the index would have moved on if progress were carried over a toggle.
    runUntil(now() + 0.7);
    setActive(false);
    setActive(true);
  }
  EXPECT_EQ(carouselCycles(), 1u);
  EXPECT_EQ(carousel->currentIndex(), 0) << "entry 0 was never shown in full";
  runUntil(now() + 3.5);
  EXPECT_EQ(carousel->currentIndex(), 1);
  EXPECT_EQ(carouselCycles(), 1u);
}

// ---- fades of length 0 ----

TEST_F(Carousel, WithoutFadesTheEntriesChangeEveryHoldAndStayTransparent) {
  build(3, 0, 1);
  scene.finishBuild();
  while (now() < 4.5) {
    loop.runFrame();
    EXPECT_EQ(label->color().a, 0.0f);
    EXPECT_EQ(image->color().a, 0.0f);
    record();
  }
  ASSERT_EQ(names(), (std::vector<std::string>{"Game 0", "Game 1", "Game 2", "Game 0", "Game 1"}));
  for (size_t i = 0; i + 1 < shown.size(); ++i) EXPECT_NEAR(shown[i].length(), 1.0, kSlack) << shown[i].name;
}

TEST_F(Carousel, WithNothingToWaitForEachEntryLastsOneFrame) {
  build(3, 0, 0);
  // With no fade and no hold, only a wait of at least one frame per entry keeps the cycle from
  // spinning forever inside this call.
  scene.finishBuild();  // the start returns: the cycle waits
  std::vector<int> indices;
  for (int i = 0; i < 6; ++i) {
    loop.runFrame();
    record();
    indices.push_back(carousel->currentIndex());
  }
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 0, 1, 2, 0})) << "one entry a frame";
  EXPECT_EQ(label->text(), "Game 0");
}

// ---- lists and parts that do not fit ----

struct Misfit {
  const char* name;
  // Sizes applied to the three-entry lists from build(): a smaller one drops entries from the end,
  // and 4 appends a null clip.
  int urls, videos, names;
  bool player, icon, label;
};

void PrintTo(const Misfit& m, std::ostream* os) { *os << m.name; }

class CarouselMisfit : public Carousel, public ::testing::WithParamInterface<Misfit> {};

TEST_P(CarouselMisfit, NoCycleAndTheLinkOnlyWhenTheEntryExists) {
  const Misfit& m = GetParam();
  build(3, 0.5f, 2);
  carousel->URLs.resize(size_t(m.urls));
  carousel->videos.resize(size_t(m.videos));
  carousel->names.resize(size_t(m.names));
  if (!m.player) carousel->vPlayer = {};
  if (!m.icon) carousel->iconHolder = {};
  if (!m.label) carousel->nameHolder = {};
  scene.finishBuild();
  // 240 frames are 4 s, longer than a whole entry, so a cycle that had started would have shown
  // itself by now.
  loop.runFrames(240);
  EXPECT_FALSE(carousel->cycling());
  // Only a part the carousel still refers to can have been cleared by it. The objects stay in the
  // scene even when the reference is dropped, so the text and clip checks below hold for every
  // case.
  if (m.label) {
    EXPECT_EQ(label->color().a, 0.0f) << "left transparent";
  }
  if (m.icon) {
    EXPECT_EQ(image->color().a, 0.0f) << "left transparent";
  }
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(player->clip(), nullptr);
  // The link depends on the URL list alone: a missing player, picture or label still opens entry
  // 0, and an empty list opens nothing.
  carousel->OpenGame();
  const auto links = platform.links().openedLinks();
  if (m.urls > 0) {
    EXPECT_EQ(links, (std::vector<std::string>{"https://store.example/apps/details?id=com.example.game0"}));
  } else {
    EXPECT_TRUE(links.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CarouselMisfit,
    ::testing::Values(Misfit{"NoEntries", 0, 0, 0, true, true, true}, Misfit{"NoUrls", 0, 3, 3, true, true, true},
                      Misfit{"FewerNames", 3, 3, 2, true, true, true}, Misfit{"MoreVideos", 3, 4, 3, true, true, true},
                      Misfit{"NoPlayer", 3, 3, 3, false, true, true}, Misfit{"NoPicture", 3, 3, 3, true, false, true},
                      Misfit{"NoNameLabel", 3, 3, 3, true, true, false}),
    [](const ::testing::TestParamInfo<Misfit>& p) { return std::string(p.param.name); });

// ---- the store link ----

TEST_F(Carousel, TheLinkIsTheCurrentEntrysStorePage) {
  build(3, 0.5f, 2);
  // The slash and the space show that the identifier is percent-encoded as one query value, giving
  // %2F and %20.
  carousel->URLs[2] = "com.example/odd name";
  scene.finishBuild();
  runUntil(7.5);  // entry 2 is held from 6.5 to 8.5
  ASSERT_EQ(label->text(), "Game 2");
  carousel->OpenGame();
  EXPECT_EQ(platform.links().openedLinks(),
            (std::vector<std::string>{"https://store.example/apps/details?id=com.example%2Fodd%20name"}));
}

}  // namespace
}  // namespace tg
