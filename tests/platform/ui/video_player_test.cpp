// The video player in a running scene: frames follow real time and loop, a new clip starts
// from its first frame, an inactive player stands still, copies drive their own image; and
// the clips made in code.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/platform/ui/ui_scene_fixture.h"
#include "platform/video/video_library.h"
#include "platform/video/video_player.h"

namespace tg::testing {
namespace {

// Frame i is a 1 x 1 picture whose red channel is i, so a test can read what is shown.
VideoClipPtr numbered(const std::string& name, int frames, double fps) {
  // The index is cut to eight bits, so a clip needs at most 256 frames for its red values to stay
  // distinct.
  return std::make_shared<const VideoClip>(name, frames, fps, [](int i) {
    Picture p = ImageData::make(1, 1);
    p->setPixel(0, 0, uint8_t(i), 0, 0, 255);
    return p;
  });
}

// Returns -1 for an image without a picture, a value no red channel can have.
int shown(const Image& image) { return image.picture() ? image.picture()->rgba[0] : -1; }

// The player sits on the panel and drives an Image on a child, so switching the panel off stops
// the player too. Call build() before start().
struct VideoScene : UiSceneFixture {
  GameObject* panel = nullptr;
  Image* icon = nullptr;
  VideoPlayer* player = nullptr;
  void build() {
    panel = &box("carousel", {540, 960}, {400, 400});
    GameObject& iconObject = box("icon", {200, 250}, {256, 256}, panel);
    icon = &iconObject.add<Image>();
    player = &panel->add<VideoPlayer>();
    player->setTarget(icon);
  }
};

TEST_F(VideoScene, FramesFollowRealTimeAndLoop) {
  build();
  start();
  scene.setTimeScale(0);  // a paused game: the promotion still moves
  player->setClip(numbered("clip", 4, 10));  // 0.4 s a loop
  EXPECT_EQ(shown(*icon), 0) << "the first frame is shown at once";
  // The checks fall in the middle of a clip frame, where rounding cannot tip the result: 0.15 s is
  // in frame 1, 0.35 s in frame 3, and 0.45 s is 0.05 s into the second loop.
  runSeconds(0.15);
  EXPECT_EQ(shown(*icon), 1);
  runSeconds(0.2);
  EXPECT_EQ(shown(*icon), 3);
  runSeconds(0.1);
  EXPECT_EQ(shown(*icon), 0) << "looped";
  // The play time itself wraps at the clip's length and does not grow with the loops.
  EXPECT_LT(player->playSeconds(), 0.4);
}

TEST_F(VideoScene, ANewClipStartsFromItsFirstFrameAndTheSameClipGoesOn) {
  build();
  start();
  const VideoClipPtr a = numbered("a", 10, 10), b = numbered("b", 10, 10);
  player->setClip(a);
  runSeconds(0.55);
  EXPECT_EQ(shown(*icon), 5);
  // Setting the clip that is already playing must not restart it, so a caller may set it
  // repeatedly.
  player->setClip(a);
  EXPECT_EQ(shown(*icon), 5);
  player->setClip(b);
  EXPECT_EQ(shown(*icon), 0);
  EXPECT_EQ(player->clip(), b);
  player->setClip(nullptr);
  EXPECT_EQ(shown(*icon), -1);
  runSeconds(0.2);  // no clip: nothing to do
  EXPECT_EQ(shown(*icon), -1);
}

TEST_F(VideoScene, AnInactivePlayerStandsStill) {
  build();
  start();
  player->setClip(numbered("clip", 10, 10));
  runSeconds(0.25);
  EXPECT_EQ(shown(*icon), 2);
  panel->setActive(false);
  runSeconds(0.5);
  panel->setActive(true);
  // Had the hidden half second counted, 0.75 s would give frame 7. Play resumes from 0.25 s, and
  // 0.1 s later frame 3 is due.
  EXPECT_EQ(shown(*icon), 2);
  runSeconds(0.1);
  EXPECT_EQ(shown(*icon), 3);
}

TEST_F(VideoScene, EachFrameIsMadeAheadOfTheFrameThatShowsIt) {
  build();
  start();
  std::vector<int> made;
  player->setClip(std::make_shared<const VideoClip>("counted", 6, 12, [&made](int i) {
    made.push_back(i);
    Picture p = ImageData::make(1, 1);
    p->setPixel(0, 0, uint8_t(i), 0, 0, 255);
    return p;
  }));
  EXPECT_EQ(made, std::vector<int>{0}) << "the first frame is needed at once";
  int lastShown = 0;
  for (int f = 0; f < 60; ++f) {  // two loops at 60 game frames a second
    // Counted before the game frame runs. At 12 clip frames a second a picture lasts five game
    // frames, which leaves time to make the next one before it is due.
    const size_t before = made.size();
    loop->runFrames(1);
    if (shown(*icon) == lastShown) continue;
    lastShown = shown(*icon);
    EXPECT_EQ(made.size(), before) << "frame " << lastShown << " was made in the frame that showed it";
  }
  // The second loop adds nothing, so finished frames are kept and reused.
  EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "each made once, in order";
}

TEST_F(VideoScene, ACopyDrivesItsOwnImage) {
  GameObject& prefab = scene.createTemplate("promo");
  prefab.add<RectTransform>();
  GameObject& picture = scene.createTemplate("picture", &prefab);
  picture.add<RectTransform>();
  Image& templateImage = picture.add<Image>();
  VideoPlayer& templatePlayer = prefab.add<VideoPlayer>();
  templatePlayer.setTarget(&templateImage);
  // Setting the clip shows frame 0 on the template's image at once, which is why that image reads
  // 0 at the end.
  templatePlayer.setClip(numbered("clip", 10, 10));
  start();

  GameObject& copy = scene.instantiate(prefab);
  Image* copiedImage = copy.findChild("picture")->get<Image>();
  ASSERT_NE(copiedImage, nullptr);
  // The copied player must point at the copy's own child; a target copied as it stands would still
  // drive the template's image.
  EXPECT_EQ(copy.get<VideoPlayer>()->target(), copiedImage);
  runSeconds(0.35);
  EXPECT_EQ(shown(*copiedImage), 3);
  EXPECT_EQ(shown(templateImage), 0) << "the template's own image is left alone";
}

TEST(VideoClips, BadSettingsAreMadeSane) {
  const VideoClip none("none", 0, 0, nullptr);
  EXPECT_EQ(none.frameCount(), 1);
  EXPECT_EQ(none.framesPerSecond(), 1);
  EXPECT_EQ(none.frame(5), nullptr);
  // NaN compares false with everything, so a plain test for a rate of zero or less would let it
  // through.
  const VideoClip nan("nan", 3, std::nan(""), [](int) { return ImageData::make(1, 1); });
  EXPECT_EQ(nan.framesPerSecond(), 1);
  // The maker returns a new image on each call, so equal pointers prove that index -1 wrapped to 2
  // and that the stored frame was reused.
  EXPECT_EQ(nan.frame(-1), nan.frame(2)) << "indices wrap, and a frame is made once";
}

TEST(VideoClips, FramesAskedFromSeveralThreadsAreMadeOnce) {
  std::atomic<int> makes = 0;
  const VideoClip clip("shared", 8, 12, [&makes](int) {
    ++makes;
    return ImageData::make(4, 4);
  });
  // Sized before the threads start and not resized after, so each thread can fill its own list
  // without a lock.
  std::vector<std::vector<Picture>> seen(4);
  std::vector<std::thread> threads;
  for (auto& pictures : seen)
    threads.emplace_back([&clip, &pictures] {
      // Sixteen steps go through the eight frames twice, and makeAhead() asks for the frame that
      // other threads may be fetching at that moment.
      for (int i = 0; i < 16; ++i) {
        clip.makeAhead(i + 1);
        pictures.push_back(clip.frame(i));
      }
    });
  for (std::thread& t : threads) t.join();
  // Read only after the joins, when no thread can still be making a frame.
  EXPECT_EQ(makes, 8);
  for (const auto& pictures : seen) EXPECT_EQ(pictures, seen.front()) << "every thread sees the same frames";
}

TEST(VideoClips, TheCarouselClipsMoveAndLoop) {
  ASSERT_EQ(VideoLibrary::names().size(), 3u);
  for (const std::string& name : VideoLibrary::names()) {
    const VideoClipPtr clip = VideoLibrary::get(name);
    ASSERT_NE(clip, nullptr) << name;
    // A second request returns the same clip object, so frames already made are shared.
    EXPECT_EQ(clip, VideoLibrary::get(name));
    EXPECT_GE(clip->lengthSeconds(), 1.0) << name;
    for (int i = 0; i < clip->frameCount(); ++i) {
      const Picture f = clip->frame(i);
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(f->width, VideoLibrary::kFramePixels);
      ASSERT_EQ(f->height, VideoLibrary::kFramePixels);
    }
    // Compares the pixel data and not the pointers, since two separate but identical pictures
    // would not be movement.
    EXPECT_NE(clip->frame(0)->rgba, clip->frame(clip->frameCount() / 2)->rgba) << name << " moves";
  }
  EXPECT_EQ(VideoLibrary::get("nothing"), nullptr);
}

}  // namespace
}  // namespace tg::testing
