// The browser build's runner: the scene on the page's canvas, one frame per animation frame
// of the browser (emscripten_set_main_loop), through the same two calls as every runner:
// runFrame(), then switchIfAsked() at the canvas's size of the moment.
//
// What a page adds to the windowed runner:
// - The canvas fills the page and follows its resizes and turns (SDL's resizable canvas,
//   sized by the page's CSS) at the device's pixel ratio.
// - The sound device opens at the first touch, click or key: browsers keep a page silent
//   until then.
// - While the page is hidden no frame runs and its clock stands still, so game time does too.
// - A lost WebGL context: the renderer goes (its objects went with the context) and the game
//   runs on undrawn; once the browser restores the context a new renderer draws the same
//   scene, the match untouched.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/scene_runner.h"
#include "app/web_page.h"
#include "app/web_stills.h"
#include "platform/audio/audio_output.h"
#include "platform/core/frame_clock.h"
#include "platform/core/running_scene.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/headless_renderer.h"
#include "platform/window/sdl_input_source.h"
#include "platform/window/sdl_window.h"
#include "platform/window/web_page_visibility.h"
#include "scenes/launcher/game_pictures.h"

namespace tg {

PageState& pageState() {
  static PageState state;
  return state;
}

namespace {

// Real time that stands still while the page is hidden.
class PageClock final : public FrameClock {
 public:
  double nowSeconds() override { return (hiddenSince_ >= 0 ? hiddenSince_ : emscripten_get_now() - hiddenMs_) / 1000; }
  void setHidden(bool hidden) {
    if (hidden && hiddenSince_ < 0) hiddenSince_ = emscripten_get_now() - hiddenMs_;
    if (!hidden && hiddenSince_ >= 0) {
      hiddenMs_ = emscripten_get_now() - hiddenSince_;
      hiddenSince_ = -1;
    }
  }

 private:
  double hiddenMs_ = 0;      // hidden time so far, left out
  double hiddenSince_ = -1;  // the clock's reading when the page was hidden; -1 while shown
};

// The canvas's input, noting the first touch, click or key (after which a page may sound).
class PageInput final : public InputSource {
 public:
  explicit PageInput(SdlInputSource& source) : source_(source) {}
  std::vector<InputEvent> poll(double realSeconds) override {
    std::vector<InputEvent> events = source_.poll(realSeconds);
    using K = InputEvent::Kind;
    for (const InputEvent& e : events)
      if (e.kind == K::FingerDown || e.kind == K::MouseDown || e.kind == K::KeyDown) gestureSeen_ = true;
    return events;
  }
  bool gestureSeen() const { return gestureSeen_; }

 private:
  SdlInputSource& source_;
  bool gestureSeen_ = false;
};

// The renderer the scene's frame loops hold: it stays while the GL renderer behind it is
// replaced after a lost context, and draws nothing while there is none.
class CanvasRenderer final : public FrameRenderer {
 public:
  explicit CanvasRenderer(GlRendererSettings settings) : settings_(settings) {}
  bool start(std::string* error) {
    auto gl = std::make_unique<GlRenderer>(settings_);
    if (!gl->initialise(error)) return false;
    gl_ = std::move(gl);
    return true;
  }
  // While the context is lost every GL call does nothing, deletions included.
  void drop() { gl_.reset(); }
  bool drawing() const { return gl_ != nullptr; }
  void render(Scene& scene, Scene* overlay) override {
    if (gl_) {
      gl_->render(scene, overlay);
    } else {
      animateRenderables(scene);  // trails and bursts go on as if drawn
    }
  }
  bool drewLastCall() const { return gl_ && gl_->drewLastCall(); }
  void invalidate() {
    if (gl_) gl_->invalidate();
  }

 private:
  GlRendererSettings settings_;
  std::unique_ptr<GlRenderer> gl_;
};

struct Page {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<SdlInputSource> sdlInput;
  std::unique_ptr<PageInput> input;
  PageClock clock;
  std::unique_ptr<RunningScene> running;
  bool contextRestored = false;  // set by the browser's event, taken up by the next step
};

Page& page() {
  static Page p;
  return p;
}

// clang-format off
// Says on the page, not only on its console, why the game cannot run (no WebGL 2).
EM_JS(void, showProblemInPage, (const char* text), {
  if (Module.showProblem) Module.showProblem(UTF8ToString(text));
});
// clang-format on

int cannotRun(const std::string& why) {
  std::fprintf(stderr, "teeterglide: %s\n", why.c_str());
  showProblemInPage(why.c_str());
  return 1;
}

EM_BOOL onContextLost(int, const void*, void*) {
  pageState().contextLost = true;
  return EM_TRUE;  // the page asks for the context back
}

EM_BOOL onContextRestored(int, const void*, void*) {
  page().contextRestored = true;
  return EM_TRUE;
}

void takeUpContextChanges(Page& p) {
  PageState& state = pageState();
  if (state.contextLost && p.renderer->drawing()) p.renderer->drop();
  if (!p.contextRestored) return;
  p.contextRestored = false;
  std::string error;
  if (!p.renderer->start(&error)) {
    std::fprintf(stderr, "teeterglide: the renderer cannot start again: %s\n", error.c_str());
    return;
  }
  state.contextLost = false;
  ++state.contextsRestored;
}

void step() {
  Page& p = page();
  PageState& state = pageState();
  const double started = emscripten_get_now();
  takeUpContextChanges(p);
  // Hidden: no frames, input dropped, the clock stopped (from the moment the page was hidden:
  // the browser sends few or no animation frames then).
  p.sdlInput->pump();
  state.hidden = !p.window->visible();
  if (state.hidden) {
    p.sdlInput->dropPendingInput();
    return;
  }
  if (p.window->takeExposed()) p.renderer->invalidate();
  const Vec2 drawable = p.window->drawableSize();
  p.running->scene().setScreenSize(int(drawable.x), int(drawable.y));
  // Where the frame's time goes, for the page's figures: its physics and its drawing.
  double physicsStarted = 0, renderStarted = 0;
  p.running->loop().phaseObserver = [&](FramePhase phase) {
    const double now = emscripten_get_now();
    if (phase == FramePhase::Physics) physicsStarted = now;
    if (phase == FramePhase::Pointer) state.times.totalPhysicsMs += now - physicsStarted;
    if (phase == FramePhase::Render) renderStarted = now;
  };
  p.running->runFrame();
  p.running->loop().phaseObserver = nullptr;
  if (renderStarted > 0) state.times.totalRenderMs += emscripten_get_now() - renderStarted;
  if (!state.audioStarted && p.input->gestureSeen()) state.audioStarted = openAudioDevice();
  // The browser shows what was drawn when this returns; nothing drawn, the last picture stays.
  const bool drew = p.renderer->drewLastCall();
  const Vec2 size = p.window->drawableSize();
  if (p.running->switchIfAsked(int(size.x), int(size.y)) == SceneSwitch::Switched) p.renderer->invalidate();

  PageFrameTimes& t = state.times;
  const double ms = emscripten_get_now() - started;
  ++t.steps;
  t.lastStepMs = ms;
  t.totalStepMs += ms;
  t.meanStepMs = t.steps == 1 ? ms : t.meanStepMs + (ms - t.meanStepMs) / 60;
  if (drew) {
    t.totalDrawnStepMs += ms;
    t.meanDrawnStepMs = t.framesDrawn == 0 ? ms : t.meanDrawnStepMs + (ms - t.meanDrawnStepMs) / 60;
    ++t.framesDrawn;
    if (t.firstFrameMs < 0) t.firstFrameMs = emscripten_get_now();
  }
}

}  // namespace

void prepareGamePictures(const SceneRegistry& registry) { GamePictures::setDrawer(drawStillsInPage(registry)); }

int runWindowed(const AppOptions& options, const Settings& settings, const SceneRegistry& registry) {
  Page& p = page();
  std::string error;
  disableSdlPointerTranslation();
  WindowSettings windowSettings;
  // The canvas's size comes from the page (it fills it); these only stand in until then.
  windowSettings.widthPixels = settings.windowWidthPixels;
  windowSettings.heightPixels = settings.windowHeightPixels;
  p.window = SdlWindow::open(windowSettings, &error);
  if (!p.window) return cannotRun("this browser cannot draw the game (" + error + ")");
  const GlRendererSettings rendering = GlRendererSettings::from(settings);
  p.renderer = std::make_unique<CanvasRenderer>(rendering);
  if (!p.renderer->start(&error)) return cannotRun("the renderer cannot start: " + error);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);

  watchPageVisibility([](bool hidden) { page().clock.setHidden(hidden); });
  p.sdlInput = std::make_unique<SdlInputSource>(*p.window);
  p.input = std::make_unique<PageInput>(*p.sdlInput);
  p.running = std::make_unique<RunningScene>(registry, p.clock, *p.input, FrameLoopSettings::from(settings),
                                             p.renderer.get());
  const Vec2 drawable = p.window->drawableSize();
  if (!p.running->load(options.game, int(drawable.x), int(drawable.y))) {
    std::fprintf(stderr, "teeterglide: no game named '%s'\n", options.game.c_str());
    return 2;
  }
  pageState().running = p.running.get();
  // The browser calls step() before each repaint from now on. The page never ends the
  // program, so this does not return: main's frame, with the platform services it holds,
  // stays as it is (simulate_infinite_loop keeps the stack).
  emscripten_set_main_loop(step, 0, EM_TRUE);
  return 0;
}

}  // namespace tg
