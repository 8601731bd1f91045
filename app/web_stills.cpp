/*
 * Draws a game's still inside the running page, in slices small enough to fit between the
 * launcher's own frames. The drawer returned at the end makes one job per picture; its owner calls
 * advance() until it returns true, then takes picture(). Each call swaps the global platform
 * services for the job's own and puts the page's back on return, while scene, clock and frame
 * count stay in the job between calls.
 */
#include "app/web_stills.h"

#include <emscripten.h>

#include <memory>

#include "platform/ads/mediation_ad_sdk.h"
#include "platform/ads/primary_ad_sdk.h"
#include "platform/audio/audio_output.h"
#include "platform/core/frame_clock.h"
#include "platform/core/input_source.h"
#include "platform/core/platform_services.h"
#include "platform/core/running_scene.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/software_still.h"
#include "platform/store/memory_preference_store.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/random.h"
#include "platform/sys/settings.h"

namespace tg {

namespace {

// As many frames as a child run draws its still after, with the same seed.
constexpr int kFrames = 90;
constexpr uint64_t kSeed = 1;
// The share of an animation frame the stills may take.
constexpr double kBudgetMs = 6;

// The still run's own services in place of the page's while it lives.
class OwnServices {
 public:
  // The page's services are copied before any is replaced. Services not replaced here, such as the
  // settings, stay the page's.
  OwnServices(PreferenceStore& store, Random& random, LinkOpener& links)
      : saved_(platform()), primary_(primaryAdSdk()), mediation_(mediationAdSdk()) {
    PlatformServices& p = platform();
    p.store = &store;
    p.random = &random;
    p.links = &links;
    setPrimaryAdSdk(nullptr);
    setMediationAdSdk(nullptr);
  }
  ~OwnServices() {
    setPrimaryAdSdk(primary_);
    setMediationAdSdk(mediation_);
    platform() = saved_;
  }
  OwnServices(const OwnServices&) = delete;
  OwnServices& operator=(const OwnServices&) = delete;

 private:
  PlatformServices saved_;
  std::shared_ptr<PrimaryAdSdk> primary_;
  std::shared_ptr<MediationAdSdk> mediation_;
  AudioSilence silence_;
};

class InPageStill final : public StillDrawing {
 public:
  InPageStill(const SceneRegistry& registry, std::string game, int width, int height)
      : registry_(registry), game_(std::move(game)), width_(width), height_(height) {}

  // True means finished, with or without a picture; later calls then do nothing.
  bool advance() override {
    if (done_) return true;
    OwnServices own(store_, random_, links_);
    const double start = emscripten_get_now();
    if (!running_) {
      running_ = std::make_unique<RunningScene>(registry_, clock_, input_, loopSettings(), &renderer_);
      // An unknown game ends the job with its picture still unset.
      if (!running_->load(game_, width_, height_)) return finish();
      running_->loop().setUseOverlay(false);
    }
    // The time is checked only before a frame, so the last one may overrun: at 4 ms a frame,
    // frames start at 0 and 4 ms and the loop stops at 8. Loading counts too, and may leave no
    // time for a frame in the first call.
    while (frames_ < kFrames && emscripten_get_now() - start < kBudgetMs) {
      running_->runFrame();
      ++frames_;
    }
    if (frames_ < kFrames) return false;
    picture_ = std::make_shared<ImageData>(drawSceneStill(running_->scene()));
    return finish();
  }
  Picture picture() const override { return picture_; }

 private:
  static FrameLoopSettings loopSettings() {
    const Settings* s = platform().settings;
    return s ? FrameLoopSettings::from(*s) : FrameLoopSettings{};
  }
  bool finish() {
    running_.reset();  // the scene goes while its own services are in place
    done_ = true;
    return true;
  }

  const SceneRegistry& registry_;
  const std::string game_;
  const int width_, height_;
  MemoryPreferenceStore store_;
  Random random_{kSeed};
  RecordingLinkOpener links_;
  ManualFrameClock clock_{1.0 / 60.0};
  NoInput input_;
  HeadlessRenderer renderer_;
  // Declared after the clock, input and renderer it refers to, so it is destroyed before them.
  std::unique_ptr<RunningScene> running_;
  int frames_ = 0;
  bool done_ = false;
  Picture picture_;
};

}  // namespace

StillDrawer drawStillsInPage(const SceneRegistry& registry) {
  // The registry is held by reference and must outlive the drawer and its jobs.
  return [&registry](const std::string& game, int width, int height) -> std::unique_ptr<StillDrawing> {
    return std::make_unique<InPageStill>(registry, game, width, height);
  };
}

}  // namespace tg
