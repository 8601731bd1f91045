// Plays path levels without a person: each level is solved by slides and played with finger
// swipes through the real input, slides, tile contacts and completion; the completion
// panel's "Next level" button is then tapped. One grid and one result line per level.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/autoplay.h"
#include "path/controls.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/input_source.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "path/path_levels.h"
#include "scenes/path/path_scene.h"
#include "path/path_solver.h"
#include "services/preference_keys.h"
#include "platform/render/headless_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "path/path_tags.h"

namespace tg {

namespace {

constexpr int kMaxFramesPerMove = 900;
constexpr float kSwipePixels = 90;

// Input events handed to the next frame.
class QueuedInput final : public InputSource {
 public:
  std::vector<InputEvent> events;
  std::vector<InputEvent> poll(double) override { return std::exchange(events, {}); }
};

class PathAutoplayer {
 public:
  PathAutoplayer(const Settings* settings, std::FILE* out)
      : scene_(SceneSettings{"path", settings ? settings->headlessWidthPixels : 1080,
                             settings ? settings->headlessHeightPixels : 1920}),
        out_(out) {
    buildPathScene(scene_);
    scene_.finishBuild();
    gen_ = scene_.findByTag(tags::kMapGenerator)->get<mapGenerator>();
    ctl_ = scene_.findByTag(tags::kPlayerController)->get<controls>();
    gen_->useAds = false;  // nobody to watch a video, and an ad screen would take the input
    const FrameLoopSettings loopSettings = settings ? FrameLoopSettings::from(*settings) : FrameLoopSettings{};
    loop_ = std::make_unique<FrameLoop>(scene_, clock_, input_, loopSettings);
    loop_->setUseOverlay(false);
    loop_->setRenderer(&renderer_);
    loop_->runFrame();
  }

  // Plays the current level to its end; false when it could not be completed.
  bool playLevel() {
    const int32_t level = PathLevels::CurrentLevel();
    for (const std::string& row : gen_->allPos.rows()) std::fprintf(out_, "%s\n", row.c_str());
    const auto moves = solveLevel(gen_->allPos);
    int played = 0;
    if (moves) {
      for (Direction d : *moves) {
        if (gen_->levelCompleted()) break;
        swipe(d);
        ++played;
      }
    }
    const bool completed = gen_->levelCompleted();
    // The points the completion panel says were earned (another copy of the game on the same
    // store may add its own meanwhile, so the balance's rise can differ).
    std::fprintf(out_, "level %d  %d x %d  path %d  runs %d  moves %d  points %d%s\n", level, gen_->sizeX,
                 gen_->sizeZ, gen_->allPos.pathCount(), gen_->generationRuns(), played,
                 completed ? gen_->pointsOnHold : 0, completed ? "" : "  NOT COMPLETED");
    // Each level's line as it ends, also into a pipe, as the tower's autoplay does a match's.
    std::fflush(out_);
    return completed;
  }

  // Taps the completion panel's "Next level" button, as a player would.
  bool nextLevel() {
    GameObject* button = scene_.findByName("Next level");
    if (!button || !button->activeInHierarchy()) return false;
    const ScreenRect r = button->get<RectTransform>()->screenRect(scene_.screenSize());
    const Vec2 at = (r.min + r.max) * 0.5f;
    const int32_t level = prefs().getInt(keys::kLevel);
    input_.events.push_back({InputEvent::Kind::FingerDown, 1, at});
    loop_->runFrame();
    input_.events.push_back({InputEvent::Kind::FingerUp, 1, at});
    for (int i = 0; i < 10 && prefs().getInt(keys::kLevel) == level; ++i) loop_->runFrame();
    loop_->runFrame();
    return prefs().getInt(keys::kLevel) != level;
  }

 private:
  void swipe(Direction d) {
    Vec2 by{0, 0};
    switch (d) {
      case Direction::Left: by = {0, kSwipePixels}; break;   // up the screen
      case Direction::Right: by = {0, -kSwipePixels}; break;
      case Direction::Up: by = {-kSwipePixels, 0}; break;
      case Direction::Down: by = {kSwipePixels, 0}; break;
    }
    const Vec2 from = scene_.screenSize() * 0.5f;
    input_.events.push_back({InputEvent::Kind::FingerDown, 1, from});
    loop_->runFrame();
    input_.events.push_back({InputEvent::Kind::FingerMove, 1, from + by});
    loop_->runFrame();
    input_.events.push_back({InputEvent::Kind::FingerUp, 1, from + by});
    loop_->runFrame();
    for (int i = 0; i < kMaxFramesPerMove && !gen_->levelCompleted() && (ctl_->sliding() || !ctl_->canMove); ++i)
      loop_->runFrame();
  }

  Scene scene_;
  std::FILE* out_;
  ManualFrameClock clock_{1.0 / 60.0};
  QueuedInput input_;
  HeadlessRenderer renderer_;
  std::unique_ptr<FrameLoop> loop_;
  mapGenerator* gen_ = nullptr;
  controls* ctl_ = nullptr;
};

}  // namespace

int runPathAutoplay(const AutoplayRequest& request, std::FILE* out) {
  PathAutoplayer player(request.settings, out);
  bool allCompleted = true;
  for (int i = 0; i < request.count && !request.stopNow(); ++i) {
    if (!player.playLevel()) {
      allCompleted = false;
      break;
    }
    if (i + 1 < request.count && !player.nextLevel()) {
      std::fputs("teeterglide: the completion panel did not lead to the next level\n", stderr);
      return 1;
    }
  }
  std::fflush(out);
  return allCompleted ? 0 : 1;
}

}  // namespace tg
