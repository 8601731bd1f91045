// fuzz-links: scenes
// fuzz-sources: tests/support/test_platform.cpp tests/reliability/game_invariants.cpp
// The path game's swipe recogniser and keys on arbitrary touch streams, in the
// real path scene: no crash, and the ball never rests off a path cell.
#include "tools/fuzz/scene_touch_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tg::fuzz::playOnScene("path", data, size, {tg::test::pathStaysConsistent()}, 30, 60);
  return 0;
}
