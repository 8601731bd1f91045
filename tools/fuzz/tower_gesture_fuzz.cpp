// fuzz-links: scenes
// fuzz-sources: tests/support/test_platform.cpp tests/reliability/game_invariants.cpp
// The tower game's gesture state machine (pinch, orbit, height slide, block
// press and drag) on arbitrary touch streams, in the real tower scene: no
// crash, the camera stays within its bounds, the panels and blocks consistent.
#include "tools/fuzz/scene_touch_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Few frames around the stream: the gestures act frame by frame, and the tower's physics
  // is most of the cost of a frame.
  tg::fuzz::playOnScene("tower", data, size, {tg::test::towerStaysConsistent()}, 5, 15);
  return 0;
}
