/*
 * Advances the game scene by one frame, then the overlay scene if used, then renders both. Clock
 * readings become a bounded real time; game time is derived from it and feeds an accumulator that
 * pays for fixed physics ticks. Whether the overlay captures input is settled once, early in the
 * frame, and decides both which scene sees the touches and whether game time moves.
 */
#include "platform/core/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_thread_queue.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/sys/settings.h"

namespace tg {

const char* framePhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Input: return "input";
    case FramePhase::FirstFrame: return "first frames";
    case FramePhase::Physics: return "physics";
    case FramePhase::Pointer: return "pointer";
    case FramePhase::Frame: return "frame";
    case FramePhase::Sequences: return "sequences";
    case FramePhase::Timers: return "timers";
    case FramePhase::LateFrame: return "late frame";
    case FramePhase::Destruction: return "destruction";
    case FramePhase::Overlay: return "overlay";
    case FramePhase::Render: return "render";
  }
  return "?";
}

FrameLoopSettings FrameLoopSettings::from(const Settings& settings) {
  FrameLoopSettings out;
  out.physicsTickSeconds = settings.physicsTickSeconds;
  out.maxFrameSeconds = settings.maxFrameSeconds;
  return out;
}

// The scene is given the address of input_, so the loop must stay in place while the scene uses
// it. The clock is read here so that the first frame has a start to measure from.
FrameLoop::FrameLoop(Scene& scene, FrameClock& clock, InputSource& source, FrameLoopSettings settings)
    : scene_(scene), clock_(clock), source_(source), settings_(settings), lastClock_(clock.nowSeconds()) {
  scene_.setInput(&input_);
  scene_.mutableTime().physicsStepSeconds = settings_.physicsTickSeconds;
}

void FrameLoop::runFrame() {
  Scene::RunningScope running(&scene_);
  GameTime& t = scene_.mutableTime();
  const double now = clock_.nowSeconds();
  // A clock that steps back counts as zero, and time above the cap is lost for good, because
  // lastClock_ still moves to the full reading.
  const double real = std::clamp(now - lastClock_, 0.0, settings_.maxFrameSeconds);
  lastClock_ = now;
  t.frame += 1;
  t.realFrameSeconds = real;
  t.realSeconds += real;

  enter(FramePhase::Input);
  // Posted work runs before the capture check below, so its effects on the overlay count in this
  // same frame.
  GameThreadQueue::instance().drain();
  input_.beginFrame(source_.poll(t.realSeconds));
  Scene* overlay = useOverlay_ ? &overlayScene() : nullptr;
  const bool captured = overlay && overlayCapturesInput();
  if (captured) noInput_.beginFrame({});
  scene_.setInput(captured ? &noInput_ : &input_);
  // Under a full-screen overlay the game is out of sight, as an app under a full-screen ad
  // is paused: its game time stands still (no ticks, no game-time waits or timers) while
  // real time goes on. The scene's own time scale is left as it was.
  t.frameSeconds = captured ? 0 : real * t.timeScale;
  t.gameSeconds += t.frameSeconds;

  enter(FramePhase::FirstFrame);
  scene_.runFirstFrames();

  enter(FramePhase::Physics);
  const double tick = settings_.physicsTickSeconds;
  accumulator_ += t.frameSeconds;
  int steps = 0;
  // The small tolerance keeps rounding in the sum from delaying a due tick. With a 0.02 tick, a
  // 0.05 frame runs two ticks and carries 0.01 over.
  while (tick > 0 && accumulator_ >= tick * (1 - 1e-9)) {
    if (steps == settings_.maxPhysicsStepsPerFrame) {
      // Drops whole ticks but keeps the fraction: 0.05 left at a 0.02 tick becomes 0.01.
      accumulator_ = std::fmod(accumulator_, tick);
      break;
    }
    scene_.runPhysicsStepHandlers();
    scene_.runFixedStepSystems(tick);
    accumulator_ -= tick;
    ++steps;
    ++physicsSteps_;
  }

  enter(FramePhase::Pointer);
  scene_.runPointerSystems();
  enter(FramePhase::Frame);
  scene_.runFrameHandlers();
  enter(FramePhase::Sequences);
  scene_.runSequences();
  enter(FramePhase::Timers);
  scene_.runTimers();
  enter(FramePhase::LateFrame);
  scene_.runLateFrameHandlers();
  enter(FramePhase::Destruction);
  scene_.destroyPending();
  if (overlay) {
    enter(FramePhase::Overlay);
    Scene::RunningScope runningOverlay(overlay);
    GameTime& ot = overlay->mutableTime();
    ot.frame += 1;
    ot.realFrameSeconds = ot.frameSeconds = real;
    ot.realSeconds += real;
    ot.gameSeconds += real;
    overlay->setScreenSize(int(scene_.screenSize().x), int(scene_.screenSize().y));
    overlay->setInput(captured ? &input_ : &noInput_);
    // When captured, noInput_ already began its frame above; this way it begins only once per
    // frame.
    if (!captured) noInput_.beginFrame({});
    overlay->runFirstFrames();
    overlay->runPointerSystems();
    overlay->runFrameHandlers();
    overlay->runSequences();
    overlay->runTimers();
    overlay->runLateFrameHandlers();
    overlay->destroyPending();
  }
  enter(FramePhase::Render);
  if (renderer_) renderer_->render(scene_, overlay);
}

}  // namespace tg
