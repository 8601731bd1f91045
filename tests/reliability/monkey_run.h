#pragma once
// Runs the real scenes headless under a monkey (monkey_input.h) with the
// sandbox ad networks on at a random fill rate, following the scene changes
// the screens ask for, and checks invariants after every frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/sys/settings.h"

namespace tg::test {

// "" while everything holds, else what is wrong.
using FrameCheck = std::function<std::string(Scene& scene)>;

struct MonkeyRunSettings {
  std::string home;                 // the scene the run starts in and comes back to
  std::vector<std::string> stays;   // scenes it may go on to; any other leads back home
  long long frames = 1000;
  uint64_t seed = 1;
  int screenWidthPixels = 1080;
  int screenHeightPixels = 1920;
  double longestFrameSeconds = 10;  // wall time of one frame beyond which it counts as a hang
};

struct MonkeyReport {
  long long frames = 0;
  int scenesLoaded = 0;
  int fillPercent = 0;
  long long gestures = 0;
  std::vector<std::string> controlsClicked;
  std::vector<std::string> controlsNeverClicked;  // visible at some frame, never clicked
  std::vector<std::string> scenesSeen;
  long long framesUnderAd = 0;     // frames in which a full-screen ad held the input
  long long framesWithBanner = 0;  // frames in which the overlay showed anything else
  double slowestFrameSeconds = 0;
  std::string failure;  // the first broken invariant, with its frame; "" when none
};

// Expects the platform doubles to be installed (ScopedTestPlatform); `settings` are the
// installed ones, given the run's ad fill rate and timings before the scene starts.
MonkeyReport runMonkey(const MonkeyRunSettings& run, Settings& settings, const std::vector<FrameCheck>& checks);

}  // namespace tg::test
