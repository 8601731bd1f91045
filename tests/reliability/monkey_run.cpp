/*
 * Plays real scenes headless with random input until the frame budget is spent or something
 * breaks, and reports what happened. One seed settles the ad settings and the monkey's own seed.
 * Two callbacks tell the monkey what it could click or pick at the moment, reading the running
 * scene and the overlay afresh at each call. Every frame is run, timed and counted, then checked,
 * and only then may a requested scene change take place. The first failure ends the loop, but the
 * closing lists are still filled in.
 */
#include "tests/reliability/monkey_run.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/ads/sandbox_ad_networks.h"
#include "scenes/all_scenes.h"
#include "platform/core/camera.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/running_scene.h"
#include "tests/reliability/monkey_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/headless_renderer.h"
#include "platform/sys/random.h"
#include "platform/sys/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_hit_rules.h"

namespace tg::test {

namespace {

// The first component found decides, in the order Button, Toggle, TouchArea: an object whose
// Button is not interactable is no target even if it also has a TouchArea.
bool clickable(const GameObject& o) {
  if (!o.activeInHierarchy() || o.isBeingDestroyed() || !isUiElement(o) || !elementTakesHits(o)) return false;
  if (const Button* b = o.get<Button>()) return b->interactable();
  if (const Toggle* t = o.get<Toggle>()) return t->interactable;
  return o.get<TouchArea>() != nullptr;
}

// Each rectangle is cut to the screen so that a click inside it lands on visible pixels. On a 1080
// wide screen a control from x 1000 to 1200 is kept as 1000 to 1080; one starting at 1079.5 has
// half a pixel left and is dropped.
void addTargets(Scene& scene, Vec2 screen, std::vector<MonkeyTarget>& out) {
  for (GameObject* o : scene.objects()) {
    if (!clickable(*o)) continue;
    const ScreenRect r = o->get<RectTransform>()->screenRect(screen);
    const Vec2 lo = glm::max(r.min, Vec2(0, 0));
    const Vec2 hi = glm::min(r.max, screen);
    if (hi.x - lo.x < 1 || hi.y - lo.y < 1) continue;  // off the screen or of no size
    out.push_back({scene.name() + "/" + o->name(), lo, hi});
  }
}

}  // namespace

MonkeyReport runMonkey(const MonkeyRunSettings& run, Settings& settings, const std::vector<FrameCheck>& checks) {
  MonkeyReport report;
  // All draws come from this one generator in a fixed order, the monkey's seed last. Adding or
  // moving a draw changes what an existing seed plays.
  Random draws(run.seed);
  report.fillPercent = draws.range(0, 101);
  settings.sandboxFillPercent = report.fillPercent;
  // The networks count in wall time and the monkey runs many frames a wall second: loads come
  // back within a few frames.
  settings.sandboxLoadDelaySeconds = draws.range(0.0f, 0.03f);
  settings.sandboxRewardedSeconds = draws.range(0.5f, 5.0f);
  settings.sandboxInterstitialCloseAfterSeconds = draws.range(0.2f, 2.0f);
  settings.sandboxRewardBeforeClose = draws.range(0, 2) == 0;
  settings.headlessWidthPixels = run.screenWidthPixels;
  settings.headlessHeightPixels = run.screenHeightPixels;
  resetOverlayScene();
  installSandboxAdNetworksIfMissing(settings);

  SceneRegistry registry;
  registerAllScenes(registry);
  const Vec2 screen{float(run.screenWidthPixels), float(run.screenHeightPixels)};
  ManualFrameClock clock(1.0 / 60.0);
  MonkeySettings monkeySettings;
  monkeySettings.screenPixels = screen;
  MonkeyInput monkey(draws.next(), monkeySettings);
  HeadlessRenderer renderer;
  RunningScene running(registry, clock, monkey, FrameLoopSettings::from(settings), &renderer);
  if (!running.load(run.home, run.screenWidthPixels, run.screenHeightPixels)) {
    report.failure = "no scene named " + run.home;
    return report;
  }
  report.scenesSeen.push_back(run.home);
  std::vector<std::string> seen;
  // Names are remembered once, in the order first seen, so objects sharing a name within a scene
  // count as one control in the report.
  monkey.targets = [&] {
    std::vector<MonkeyTarget> found;
    // While an ad screen holds the input, only its controls can be reached.
    if (!overlayCapturesInput()) addTargets(running.scene(), screen, found);
    addTargets(overlayScene(), screen, found);
    for (const MonkeyTarget& t : found)
      if (std::find(seen.begin(), seen.end(), t.name) == seen.end()) seen.push_back(t.name);
    return found;
  };
  monkey.pickPoints = [&] {
    std::vector<Vec2> points;
    const Camera* camera = Camera::main(running.scene());
    if (!camera || overlayCapturesInput()) return points;
    for (GameObject* o : running.scene().objects()) {
      if (!o->activeInHierarchy() || !o->get<Collider>() || !o->get<RigidBody>()) continue;
      // A z above 0 keeps only points in front of the camera.
      const Vec3 s = camera->worldToScreen(o->transform().position(), screen);
      if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= screen.x && s.y <= screen.y) points.push_back({s.x, s.y});
    }
    return points;
  };

  for (long long frame = 0; frame < run.frames; ++frame) {
    const auto started = std::chrono::steady_clock::now();
    running.runFrame();
    Scene& scene = running.scene();
    // Only runFrame is timed; the checks and the scene switch below don't count towards the limit.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.slowestFrameSeconds = std::max(report.slowestFrameSeconds, took);
    // Set before any break, so the failing frame is included: a failure in frame 0 reports 1
    // frame.
    report.frames = frame + 1;
    if (overlayCapturesInput()) {
      ++report.framesUnderAd;
    } else if (!overlayScene().objects().empty()) {
      ++report.framesWithBanner;
    }
    if (took > run.longestFrameSeconds) {
      report.failure = "frame " + std::to_string(frame) + " in " + scene.name() + " took " +
                       std::to_string(took) + " s";
      break;
    }
    for (const FrameCheck& check : checks) {
      std::string broken = check(scene);
      if (!broken.empty()) {
        report.failure = "frame " + std::to_string(frame) + " in " + scene.name() + ": " + broken;
        break;
      }
    }
    // The break above leaves only the loop over the checks; this one ends the run.
    if (!report.failure.empty()) break;

    std::string next = scene.requestedLoad();
    if (next.empty()) continue;
    // With home "tower" and stays {"tower"}, a request for "launcher" becomes "tower", and the run
    // goes on there.
    if (std::find(run.stays.begin(), run.stays.end(), next) == run.stays.end()) next = run.home;
    scene.requestLoad(next);
    if (running.switchIfAsked(run.screenWidthPixels, run.screenHeightPixels) != SceneSwitch::Switched) {
      report.failure = "a screen asked for '" + next + "', which does not exist";
      break;
    }
    // Counts every switch, even back to the same scene, but not the first load; scenesSeen holds
    // each name once.
    ++report.scenesLoaded;
    if (std::find(report.scenesSeen.begin(), report.scenesSeen.end(), next) == report.scenesSeen.end()) {
      report.scenesSeen.push_back(next);
    }
  }
  report.controlsClicked = monkey.clickedControls();
  for (const std::string& name : seen)
    if (std::find(report.controlsClicked.begin(), report.controlsClicked.end(), name) == report.controlsClicked.end())
      report.controlsNeverClicked.push_back(name);
  report.gestures = monkey.gestures();
  running.stop();
  // The networks' threads write preferences: they end before the platform doubles go.
  uninstallAdNetworks();
  resetOverlayScene();
  return report;
}

}  // namespace tg::test
