#pragma once
// What the window benchmarks share: they run the real scenes in the real window under Xvfb
// (Mesa's software OpenGL) inside the bench's own process, driven to a screen with a frame
// clock of their own and then measured in real time, paced as the program paces its frames.
// The machine is shared, so costs are CPU time of the whole process (the driver's threads
// included) over a fixed stretch, not wall time.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/frame_clock.h"
#include "platform/core/input_source.h"

namespace tg::bench {

inline double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The machine's load over the last minute, for the report.
inline double loadAverage() {
  double one = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &one) != 1) one = 0;
    std::fclose(f);
  }
  return one;
}

// Frames of 1/60 s while a screen is being reached, real time once it is measured; the time
// read goes on from where the steps left it.
class SteppedThenRealClock final : public FrameClock {
 public:
  double nowSeconds() override {
    if (!real_) return manual_ += 1.0 / 60.0;
    return manual_ + (wallSeconds() - realFrom_);
  }
  void switchToRealTime() {
    if (real_) return;
    real_ = true;
    realFrom_ = wallSeconds();
  }
  bool real() const { return real_; }

 private:
  bool real_ = false;
  double manual_ = 0;
  double realFrom_ = 0;
};

// Events handed in by the bench before a frame.
class PushedInput final : public InputSource {
 public:
  std::vector<InputEvent> pending;
  std::vector<InputEvent> poll(double) override { return std::exchange(pending, {}); }
};

inline InputEvent fingerEvent(InputEvent::Kind kind, Vec2 at, int64_t id = 1) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = at;
  return e;
}

// Without a display the bench starts itself again under xvfb-run, with a screen large enough
// for every window size it opens. Returns only when a display is there.
inline void ensureDisplay(int argc, char** argv) {
  if (std::getenv("DISPLAY")) return;
  std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1400x1400x24", argv[0]};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  unsetenv("SDL_VIDEODRIVER");
  execvp("xvfb-run", cargs.data());
  std::perror("xvfb-run");
  std::exit(1);
}

// The median and the 90th percentile of `values` (sorted in place).
inline std::pair<double, double> medianAndP90(std::vector<double>& values) {
  if (values.empty()) return {0, 0};
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.9)};
}

}  // namespace tg::bench
