#pragma once
// One frame of a scene, in this order (docs/ARCHITECTURE.md):
//  1. input        work posted to the game thread; raw events -> the frame's touches,
//                  mouse and keys (to the overlay instead while it captures input)
//  2. first frames onFirstFrame of behaviours new since last frame, in creation order
//  3. physics      as many fixed ticks as game time requires, capped per frame; each tick:
//                  onPhysicsStep, the world step, contact reports (no game time passes
//                  while the overlay captures input)
//  4. pointer      user-interface elements first, then colliders
//  5. frame        onFrame
//  6. sequences    resumed sequences (one-frame, game-time and real-time waits)
//  7. timers       repeating timers
//  8. late frame   onLateFrame
//  9. destruction  objects destroyed during the frame leave
// 10. overlay      the overlay scene's frame, in real time (phases 2 and 4 to 9)
// 11. render       the game scene, then the overlay above it
#include <cstdint>
#include <functional>

#include "platform/core/frame_clock.h"
#include "platform/core/input.h"
#include "platform/core/input_source.h"

namespace tg {

class Scene;
struct Settings;

enum class FramePhase : uint8_t {
  Input, FirstFrame, Physics, Pointer, Frame, Sequences, Timers, LateFrame, Destruction, Overlay, Render
};
const char* framePhaseName(FramePhase p);

// Physics ticks one frame runs at the most: beyond this the backlog is dropped, so a slow
// frame cannot snowball.
inline constexpr int kMaxPhysicsStepsPerFrame = 8;

struct FrameLoopSettings {
  double physicsTickSeconds = 0.02;  // game seconds per fixed physics step
  int maxPhysicsStepsPerFrame = kMaxPhysicsStepsPerFrame;
  double maxFrameSeconds = 0.1;      // a longer real frame (a stall, a breakpoint) counts as this long

  // The loop as the program's settings ask for it (the tick and the longest frame).
  static FrameLoopSettings from(const Settings& settings);
};

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // `overlay` is null when no overlay scene exists.
  virtual void render(Scene& scene, Scene* overlay) = 0;
};

class FrameLoop {
 public:
  FrameLoop(Scene& scene, FrameClock& clock, InputSource& source, FrameLoopSettings settings = {});
  void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  // Runs the process-wide overlay scene after the game scene each frame (on by default).
  void setUseOverlay(bool use) { useOverlay_ = use; }
  void runFrame();
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
  }
  const Input& input() const { return input_; }
  uint64_t physicsSteps() const { return physicsSteps_; }
  const FrameLoopSettings& settings() const { return settings_; }
  // Called at the start of every phase; tests use it to pin the order.
  std::function<void(FramePhase)> phaseObserver;

 private:
  void enter(FramePhase p) {
    if (phaseObserver) phaseObserver(p);
  }
  Scene& scene_;
  FrameClock& clock_;
  InputSource& source_;
  FrameLoopSettings settings_;
  FrameRenderer* renderer_ = nullptr;
  Input input_;
  Input noInput_;  // what the scene below sees while the overlay captures input
  bool useOverlay_ = true;
  double lastClock_;
  double accumulator_ = 0;
  uint64_t physicsSteps_ = 0;
};

}  // namespace tg
