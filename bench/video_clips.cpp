// The cost of drawing the promotion carousel's clips, for docs/PERFORMANCE.md:
//   bench/bench_video_clips [--benchmark_filter=...]
// One run draws all frames of one clip, as a player showing it the first time would (a clip
// of its own each run, so no frame is already made); "per frame" is the mean frame's cost.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/video/video_library.h"

namespace tg {
namespace {

void BM_VideoClipAllFrames(benchmark::State& state, const std::string& name) {
  int frames = 0;
  for (auto _ : state) {
    const VideoClipPtr clip = VideoLibrary::make(name);
    frames = clip->frameCount();
    for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(clip->frame(i));
  }
  state.counters["per frame"] = benchmark::Counter(double(state.iterations()) * frames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
  for (const std::string& name : VideoLibrary::names())
    benchmark::RegisterBenchmark(("BM_VideoClipAllFrames/" + name).c_str(), BM_VideoClipAllFrames, name)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
