// A frame the window's renderer redraws in part, over the picture it kept, equals the same
// frame drawn whole, pixel for pixel: with and without multisampling, with the picture kept
// in a target of our own and in the window's back buffer. The scene has what the renderer
// draws: textured and bevelled boxes that cast shadows on a ground, a transparent box, a
// sphere that casts none, a background gradient, fog, particles, and an interface of rounded,
// shadowed, glossy panels, a picture and text. Each case changes one thing between two
// frames. Runs in the real window under a private Xvfb, each case in a process of its own;
// skipped without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/render/background_image.h"
#include "platform/render/directional_light.h"
#include "platform/render/distance_fog.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/procedural_texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_window.h"
#include "tests/support/virtual_display.h"

namespace tg {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

struct World {
  explicit World(Vec2 size) : scene(SceneSettings{"partial", int(size.x), int(size.y)}) {
    GameObject& cam = scene.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 4, -12});
    cam.transform().setEulerDegrees({15, 0, 0});
    cam.add<Camera>().farClip = 200;
    GameObject& sky = scene.create("Sky");
    sky.add<BackgroundImage>().setPicture(makeVerticalGradient(Color{0.9f, 0.8f, 0.6f, 1}, Color{0.3f, 0.5f, 0.9f, 1}));
    DistanceFog& fog = sky.add<DistanceFog>();
    fog.startUnits = 15;
    fog.endUnits = 60;
    GameObject& sun = scene.create("Sun");
    sun.transform().setEulerDegrees({50, 30, 0});
    sun.add<DirectionalLight>();
    GameObject& ground = scene.create("Ground");
    ground.transform().setLocalScale({60, 1, 60});
    ground.add<MeshRenderer>(Mesh::Plane, makeMaterial(Color{0.45f, 0.65f, 0.35f, 1})).castShadows = false;
    MaterialPtr wood = makeMaterial(Color{1, 1, 1, 1});
    wood->setTexture(makeWoodGrain());
    for (int i = 0; i < 6; ++i) {
      GameObject& b = scene.create("Block");
      b.transform().setPosition({float(i % 3) - 1, 0.5f + 1.05f * float(i / 3), 0});
      b.transform().setLocalScale({0.95f, 1, 2.5f});
      b.add<MeshRenderer>(Mesh::Box, wood);
      blocks[i] = &b;
    }
    // Four posts around everything: a caster that moves among them leaves the shadow map's
    // fit to the casters as it is.
    for (int i = 0; i < 4; ++i) {
      GameObject& post = scene.create("Post");
      post.transform().setPosition({i % 2 ? 4.5f : -4.5f, 2.5f, i / 2 ? 3.5f : -3.5f});
      post.transform().setLocalScale({0.3f, 5, 0.3f});
      post.add<MeshRenderer>(Mesh::Box, makeMaterial(Color{0.9f, 0.9f, 0.92f, 1}));
    }
    mover = &scene.create("Mover");
    mover->transform().setPosition({0, 1.6f, -1.6f});
    mover->transform().setLocalScale({0.4f, 0.4f, 0.4f});
    mover->add<MeshRenderer>(Mesh::Box, makeMaterial(Color{0.8f, 0.3f, 0.2f, 1}));
    spark = &scene.create("Spark");
    spark->transform().setPosition({-2.5f, 2.2f, -0.5f});
    spark->transform().setLocalScale({0.3f, 0.3f, 0.3f});
    spark->add<MeshRenderer>(Mesh::Sphere, makeMaterial(Color{1, 0.7f, 0.15f, 1})).castShadows = false;
    glass = &scene.create("Glass");
    glass->transform().setPosition({0, 1.2f, -2});
    glass->add<MeshRenderer>(Mesh::Box, makeMaterial(Color{0.3f, 0.6f, 1, 0.4f}, true));

    GameObject& ui = scene.create("Interface");
    ui.add<RectTransform>().stretch();
    panel = &scene.create("Panel", &ui);
    panel->add<RectTransform>().at({0.5f, 1}, {0, -260}, {700, 360});
    Image& card = panel->add<Image>();
    card.setColor(Color{0.1f, 0.1f, 0.15f, 0.85f});
    card.setCornerRadius(30);
    card.setShadowDepth(14);
    card.setGloss(0.2f);
    picture = &scene.create("Picture", panel);
    picture->add<RectTransform>().at({0, 0.5f}, {150, 0}, {200, 200});
    picture->add<Image>().setPicture(makePaintedPattern());
    // A small picture shown large: each texel covers several pixels.
    thumb = &scene.create("Thumb", &ui);
    thumb->add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {240, 240});
    PaintedPatternSettings checks;
    checks.pattern = PaintPattern::Checks;
    checks.widthPixels = checks.heightPixels = 16;
    thumb->add<Image>().setPicture(makePaintedPattern(checks));
    title = &scene.create("Title", panel);
    title->add<RectTransform>().at({0.5f, 0.5f}, {120, 60}, {380, 90});
    title->add<Label>().setText("Stack Sprint");
    button = &scene.create("Button", &ui);
    button->add<RectTransform>().at({0.5f, 0}, {0, 200}, {460, 130});
    button->add<Image>().setColor(Color{0.2f, 0.6f, 0.3f, 1});
    button->add<Button>();
    GameObject& caption = scene.create("Caption", button);
    caption.add<RectTransform>().stretch();
    caption.add<Label>().setText("Play");
    scene.finishBuild();
  }
  Scene scene;
  GameObject* blocks[6] = {};
  GameObject* mover = nullptr;
  GameObject* spark = nullptr;
  GameObject* glass = nullptr;
  GameObject* panel = nullptr;
  GameObject* picture = nullptr;
  GameObject* thumb = nullptr;
  GameObject* title = nullptr;
  GameObject* button = nullptr;
};

struct Change {
  std::string name;
  std::function<void(World&)> make;
  bool partial;                     // a frame that redraws less than the whole window
  bool growsShadowBox = false;      // the casters outgrow the shadow map's box
  bool onlyAPatchOfThePicture = false;  // redraws a small part of the picture element
};

// A clip's next frame: the picture `element` shows, copied, with `width` x `height` texels
// at `x`, `y` (from the top left) painted over.
void stepPicture(GameObject& element, int x, int y, int width, int height) {
  Image& image = *element.get<Image>();
  auto next = std::make_shared<ImageData>(*image.picture());
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i) next->setPixel(i, j, 20, 40, 200, 255);
  image.setPicture(std::move(next));
}

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"PictureSwapped",
     [](World& w) {
       PaintedPatternSettings dots;
       dots.pattern = PaintPattern::Dots;
       w.picture->get<Image>()->setPicture(makePaintedPattern(dots));
     },
     true},
    {"ClipFrameStepped", [](World& w) { stepPicture(*w.picture, 56, 60, 16, 8); }, true, false, true},
    // Filtered, a texel blends into its neighbours' pixels, and at the picture's edges
    // clamped addressing stretches the edge texels to the quad's rim.
    {"EnlargedClipFrameStepped", [](World& w) { stepPicture(*w.thumb, 7, 6, 1, 1); }, true},
    {"EnlargedClipFrameSteppedInItsCorner", [](World& w) { stepPicture(*w.thumb, 0, 15, 1, 1); }, true},
    {"EnlargedClipFrameSteppedAlongItsSide", [](World& w) { stepPicture(*w.thumb, 15, 3, 1, 9); }, true},
    {"PanelFaded", [](World& w) { w.panel->get<Image>()->setAlpha(0.4f); }, true},
    {"TextChanged", [](World& w) { w.title->get<Label>()->setText("Path Party"); }, true},
    {"ButtonMovedAndPulsed",
     [](World& w) {
       w.button->get<RectTransform>()->anchoredPosition = {40, 260};
       w.button->get<RectTransform>()->changed();
       w.button->transform().setLocalScale({1.08f, 1.08f, 1});
     },
     true},
    {"ElementHidden", [](World& w) { w.picture->setActive(false); }, true},
    {"SparkPulsed", [](World& w) { w.spark->transform().setLocalScale({0.36f, 0.36f, 0.36f}); }, true},
    {"SparkRecoloured", [](World& w) { w.spark->get<MeshRenderer>()->setColor(Color{1, 0.95f, 0.5f, 1}); }, true},
    {"CasterMoved", [](World& w) { w.mover->transform().setPosition({0.3f, 1.5f, -1.5f}); }, true},
    // Beyond the other casters: the shadow map's box around them grows with room to spare, so
  // every shadow moves once.
    {"CasterMovedOutOfTheOthersBounds", [](World& w) { w.mover->transform().setPosition({6, 0.6f, -1}); }, false, true},
    {"BlockTurned", [](World& w) { w.blocks[4]->transform().setEulerDegrees({0, 8, 0}); }, false},
    {"GlassMovedBehindTheBlocks", [](World& w) { w.glass->transform().setPosition({0.3f, 1.2f, 2.5f}); }, true},
    {"CasterHidden", [](World& w) { w.blocks[5]->setActive(false); }, true},
    {"ParticlesBurst",
     [](World& w) {
       GameObject& b = w.scene.create("Burst");
       b.transform().setPosition({-1.5f, 2.5f, -1});
       b.add<ParticleBurst>().setStartColor(Color{1, 0.9f, 0.2f, 1});
       w.scene.mutableTime().gameSeconds += 0.25;  // the particles have flown out a little
     },
     true},
    {"PanelAndCasterTogether",
     [](World& w) {
       w.panel->get<Image>()->setColor(Color{0.3f, 0.1f, 0.1f, 0.9f});
       w.mover->transform().setPosition({-0.3f, 1.7f, -1.5f});
     },
     true},
};

struct Setup {
  int samples;
  bool windowKeepsPicture;
};

void PrintTo(const Setup& s, std::ostream* os) {
  *os << (s.samples > 1 ? "multisampled" : "one sample") << (s.windowKeepsPicture ? ", in the window" : ", own picture");
}

// Each case runs in a child process with its own window under a private Xvfb, so the GL
// driver is never loaded into the test program (its own leaks stay out of the leak check).
// The child reports an empty string for a pass, "skip: why" or what failed.
class RealWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (display_ || std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    display_ = std::make_unique<test::VirtualDisplay>("640x640x24");
  }
  static void TearDownTestSuite() { display_.reset(); }
  void SetUp() override {
    if (!display_ || display_->name().empty()) GTEST_SKIP() << "no virtual display (Xvfb)";
  }

  using Body = std::function<std::string(SdlWindow& window)>;
  static void inWindow(const Body& body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      setenv("DISPLAY", display_->name().c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      WindowSettings ws;
      ws.widthPixels = kWidth;
      ws.heightPixels = kHeight;
      std::string error;
      std::string report;
      if (auto window = SdlWindow::open(ws, &error)) {
        report = body(*window);
      } else {
        report = "skip: no window: " + error;
      }
      if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the drawing process failed";
    if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
  }
  static ImageData shot(SdlWindow& window) {
    const Vec2 d = window.drawableSize();
    return readBackBuffer(int(d.x), int(d.y));
  }
  static inline std::unique_ptr<test::VirtualDisplay> display_;
};

class PartialRedraw : public RealWindow, public ::testing::WithParamInterface<std::tuple<Change, Setup>> {};

// The first differing pixel, for the message.
std::string firstDifference(const ImageData& a, const ImageData& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (a.rgba[i] != b.rgba[i]) {
      const size_t p = i / 4;
      return "first at x " + std::to_string(p % size_t(a.width)) + ", y " + std::to_string(p / size_t(a.width)) +
             " from the top: " + std::to_string(a.rgba[i]) + " partly, " + std::to_string(b.rgba[i]) + " whole";
    }
  return "";
}

TEST_P(PartialRedraw, EqualsTheWholeFramePixelForPixel) {
  // Named copies rather than structured bindings: clang 14 cannot capture those in a lambda.
  const auto& change = std::get<0>(GetParam());
  const auto& setup = std::get<1>(GetParam());
  inWindow([&](SdlWindow& window) -> std::string {
    if (setup.windowKeepsPicture && !window.presentsParts()) return "skip: the window cannot show parts";
    GlRendererSettings settings;
    settings.antiAliasingSamples = setup.samples;
    World w(window.drawableSize());
    GlRenderer partly(settings);
    std::string error;
    if (!partly.initialise(&error)) return error;
    partly.setWindowKeepsPicture(setup.windowKeepsPicture);
    partly.render(w.scene, nullptr);
    if (!partly.drewLastCall()) return "the first frame is drawn";
    window.present(partly.lastChangedRects());
    change.make(w);
    partly.render(w.scene, nullptr);
    if (!partly.drewLastCall()) return "the change is drawn";
    const GlRenderer::Redrawn redrawn = partly.lastRedrawn();
    const ImageData partial = shot(window);
    window.present(partly.lastChangedRects());
    if (change.partial && redrawn.whole) return "only the rectangles that changed are drawn";
    if (change.onlyAPatchOfThePicture) {
      const float side = 200 * RectTransform::scaleFactor(window.drawableSize());
      if (double(redrawn.shownPixels) * 8 > double(side * side))
        return "a picture changed in a patch redraws that patch, not " + std::to_string(redrawn.shownPixels) +
               " pixels of a picture of " + std::to_string(int(side * side));
      // The picture is opaque and the patch inside it: what lies beneath is not drawn again.
      if (redrawn.rectsBeginningAtAQuad == 0) return "the patch is redrawn from the picture up";
    }
    if ((partly.samplesInUse() > 1) != (setup.samples > 1)) return "multisampled as asked";

    // The same frame drawn whole by the same renderer...
    partly.invalidate();
    partly.render(w.scene, nullptr);
    if (!partly.drewLastCall() || !partly.lastRedrawn().whole) return "drawn whole when asked";
    const ImageData full = shot(window);
    if (partial.rgba != full.rgba) return "unlike the frame drawn whole: " + firstDifference(partial, full);
    // ...and by a new one, unless the shadow map's box grew (a new renderer fits it tightly).
    // Drawn the same way: into the window, or into a picture of its own copied there
    // (blending into the two may round differently).
    if (change.growsShadowBox) return "";
    GlRenderer fresh(settings);
    if (!fresh.initialise(&error)) return error;
    fresh.setWindowKeepsPicture(setup.windowKeepsPicture);
    fresh.render(w.scene, nullptr);
    const ImageData first = shot(window);
    if (partial.rgba != first.rgba) return "unlike a new renderer's frame: " + firstDifference(partial, first);
    return "";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    ::testing::Combine(::testing::ValuesIn(kChanges),
                       ::testing::Values(Setup{4, false}, Setup{0, false}, Setup{4, true}, Setup{0, true})),
    [](const ::testing::TestParamInfo<std::tuple<Change, Setup>>& i) {
      const Setup s = std::get<1>(i.param);
      return std::get<0>(i.param).name + (s.samples > 1 ? "_Multisampled" : "_OneSample") +
             (s.windowKeepsPicture ? "_InTheWindow" : "_OwnPicture");
    });

using InvisibleChange = RealWindow;

TEST_F(InvisibleChange, DrawsNothing) {
  inWindow([](SdlWindow& window) -> std::string {
    World w(window.drawableSize());
    GlRenderer r;
    std::string error;
    if (!r.initialise(&error)) return error;
    r.render(w.scene, nullptr);
    // Moved out of every view: nothing of it was, or is, on the screen, and it casts nothing.
    w.spark->transform().setPosition({0, 0, -40});
    r.render(w.scene, nullptr);
    w.spark->transform().setPosition({0, 1, -40});
    r.render(w.scene, nullptr);
    return r.drewLastCall() ? "a change nothing shows drew a frame" : "";
  });
}

// A renderer builds the 3-D scene's programs only when a frame first needs them (a start
// whose first screen is flat waits for none of them): built before that frame draws, they
// draw it as a renderer that built every program ahead does.
using ProgramsLeftForLater = RealWindow;

TEST_F(ProgramsLeftForLater, AreBuiltBeforeTheirFirstDrawAndDrawTheSame) {
  inWindow([](SdlWindow& window) -> std::string {
    std::string error;
    GlRendererSettings cut;
    cut.sceneFadeSeconds = 0;  // the second scene shown at once, not faded in over the first
    GlRenderer later(cut);
    if (!later.initialise(&error)) return error;
    if (later.programsBuilt() != 1) return "only the interface's program is built at the start";
    Scene flat(SceneSettings{"flat", kWidth, kHeight});
    GameObject& panel = flat.create("Panel");
    panel.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {200, 120});
    panel.add<Image>().setColor(Color{0.2f, 0.4f, 0.8f, 1});
    flat.finishBuild();
    later.render(flat, nullptr);
    if (!later.drewLastCall()) return "the flat screen is drawn";
    if (later.programsBuilt() != 1) return "a screen without a camera needs no 3-D program";

    World w(window.drawableSize());
    GameObject& burst = w.scene.create("Burst");
    burst.transform().setPosition({0, 2, -1});
    burst.add<ParticleBurst>().setStartColor(Color{1, 0.9f, 0.2f, 1});
    w.scene.mutableTime().gameSeconds += 0.25;  // the particles have flown out a little
    later.render(w.scene, nullptr);
    if (later.programsBuilt() != 4) return "the 3-D frame with shadows and particles builds what it draws with";
    const ImageData built = shot(window);

    GlRenderer ahead(cut);
    if (!ahead.initialise(&error) || !ahead.prepareAhead(&error)) return error;
    if (ahead.programsBuilt() != 4) return "every program is built ahead when asked";
    ahead.render(w.scene, nullptr);
    const ImageData prepared = shot(window);
    if (built.rgba != prepared.rgba) return "unlike the frame of programs built ahead: " + firstDifference(built, prepared);
    return "";
  });
}

// A start shows its first frame at one sample a pixel and has the samples from the next one
// on (keeping the shadow map): that frame, and the frames redrawn in part after it, are those
// of a renderer that had the samples from the start.
using FirstFrameAtOneSample = RealWindow;

TEST_F(FirstFrameAtOneSample, SettlesToTheMultisampledPicture) {
  inWindow([](SdlWindow& window) -> std::string {
    if (!window.presentsParts()) return "skip: the window cannot show parts";
    std::string error;
    World w(window.drawableSize());
    GlRenderer quick;
    if (!quick.initialise(&error)) return error;
    quick.setWindowKeepsPicture(true);
    quick.setOneSampleForNow(true);
    quick.render(w.scene, nullptr);
    if (!quick.drewLastCall() || quick.samplesInUse() != 1) return "the first frame has one sample a pixel";
    window.present(quick.lastChangedRects());
    const ImageData first = shot(window);
    quick.setOneSampleForNow(false);
    quick.render(w.scene, nullptr);
    if (!quick.drewLastCall() || !quick.lastRedrawn().whole) return "the samples redraw the whole frame, unchanged";
    if (quick.lastRedrawn().shadowTexels != 0) return "the shadow map, which the samples do not change, is kept";
    window.present(quick.lastChangedRects());
    const ImageData settled = shot(window);

    GlRenderer sampled;
    if (!sampled.initialise(&error)) return error;
    sampled.setWindowKeepsPicture(true);
    sampled.render(w.scene, nullptr);
    if (sampled.samplesInUse() < 2) return "skip: the driver offers no multisampling";
    const ImageData fromTheStart = shot(window);
    if (quick.samplesInUse() != sampled.samplesInUse()) return "the frame after the switch has the samples";
    if (fromTheStart.rgba == first.rgba) return "the first frame was drawn with the samples already";
    if (settled.rgba != fromTheStart.rgba)
      return "unlike the frame drawn with samples from the start: " + firstDifference(settled, fromTheStart);

    // What is kept after the switch serves a frame redrawn in part.
    w.mover->transform().setPosition({0.3f, 1.5f, -1.5f});
    w.panel->get<Image>()->setAlpha(0.4f);
    quick.render(w.scene, nullptr);
    if (!quick.drewLastCall() || quick.lastRedrawn().whole) return "a change after the switch redraws in part";
    const ImageData changed = shot(window);
    sampled.invalidate();
    sampled.render(w.scene, nullptr);
    const ImageData changedFromTheStart = shot(window);
    if (changed.rgba != changedFromTheStart.rgba)
      return "a frame redrawn in part after the switch differs: " + firstDifference(changed, changedFromTheStart);
    return "";
  });
}

}  // namespace
}  // namespace tg
