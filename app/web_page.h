#pragma once
// The browser build's runner, as its other parts see it (app/web_*.cpp only): the scene on
// the page's canvas and what the page's own test probe reports about it.
#include <cstdint>

namespace tg {

class RunningScene;

struct PageFrameTimes {
  uint64_t steps = 0;         // animation frames handed to the program
  uint64_t framesDrawn = 0;   // of those, the ones that drew a new picture
  double lastStepMs = 0;      // the program's own time in the last step
  double totalStepMs = 0;     // summed over every step, and over the steps that drew
  double totalDrawnStepMs = 0;
  double totalPhysicsMs = 0;  // of the summed time: the frames' physics phase, and their render
  double totalRenderMs = 0;   // phase (the GL calls; in a software WebGL they may wait for it)
  double meanStepMs = 0;      // over the last second or so (exponential mean)
  double meanDrawnStepMs = 0; // the same, over the steps that drew
  double firstFrameMs = -1;   // page time (since navigation) when the first picture was drawn
};

struct PageState {
  RunningScene* running = nullptr;  // null before the program has started
  PageFrameTimes times;
  bool hidden = false;              // the page is out of sight: no frames, no game time
  bool contextLost = false;         // WebGL lost its context; drawing resumes once restored
  uint32_t contextsRestored = 0;
  bool audioStarted = false;        // the sound device opened, at the first touch, click or key
};

// The page's one runner state.
PageState& pageState();

}  // namespace tg
