#pragma once
// The window's renderer (OpenGL 3.3 core, current context required): the 3-D scene lit by
// its directional light with a shadow map, transparent objects and effects blended back to
// front, then the scene's user interface and the overlay's above it.
// It keeps its pictures between frames: the 3-D picture (multisampled where the driver
// offers it), the same with the interface over it, and the picture the window shows. A
// frame is drawn only when something visible changed, and then only in the rectangles that
// changed (frame_damage.h): the 3-D scene scissored to where meshes, effects or shadows
// changed, the interface where its changed elements are and were, the shadow map only where
// a caster moved. The shown picture is the window's back buffer when the window keeps it
// between frames (it shows changed parts without swapping: SdlWindow::presentsParts);
// otherwise a target of our own, copied whole into the back buffer, which a swap leaves
// undefined.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/render/frame_damage.h"
#include "platform/render/interface_draw_list.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/render_frame.h"

namespace tg {

struct GlRendererSettings {
  int shadowMapSizePixels = 2048;  // 0 turns shadows off
  int antiAliasingSamples = 4;     // multisampling; fewer where the driver offers fewer, 0 or 1 turns it off
  bool softShadows = true;         // eight filtered taps a pixel instead of one: soft shadow edges
  bool distanceFog = true;         // scenes with a DistanceFog fade into their background
  bool edgeBevels = true;          // boxes' edges rounded in the light (Material::edgeBevelUnits)
  bool roundParticles = true;      // particles as soft discs instead of squares
  double sceneFadeSeconds = 0.25;  // a new scene fades in over the last picture of the old one; 0: cut

  // The look the player's settings ask for; every window that draws the games starts from it.
  static GlRendererSettings from(const Settings& settings);
};

class GlRenderer final : public FrameRenderer {
 public:
  explicit GlRenderer(GlRendererSettings settings = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the program every frame draws with (the interface's); false with a reason when
  // the driver cannot. The 3-D scene's programs are built when a frame first needs them, or
  // by prepareAhead.
  bool initialise(std::string* error);
  // Builds the programs no frame has needed yet: called once the first frame is shown, so a
  // start does not wait for programs its first screen does not draw with. False with a reason
  // when the driver cannot build one (frames then leave out what needs it).
  bool prepareAhead(std::string* error);
  // Of the renderer's four programs, those built so far.
  int programsBuilt() const;

  void render(Scene& scene, Scene* overlay) override;
  // Whether the last render() call drew a new picture (the window then presents it).
  bool drewLastCall() const { return drewLastCall_; }
  // The next render() draws the whole frame even when nothing changed (a new surface, a
  // screenshot).
  void invalidate() { whole_ = true; }
  // While set, frames are drawn at one sample a pixel: no multisampled targets to make and
  // clear, no averaging of samples (nor the driver's code for it), so a start shows its first
  // frame sooner. Clearing it draws the next frame whole at the samples asked for, with new
  // targets; until then edges are harder.
  void setOneSampleForNow(bool oneSample);
  bool oneSampleForNow() const { return oneSampleForNow_; }
  // Every frame drawn whole, whatever changed (a yardstick for tests and benchmarks).
  void setAlwaysWhole(bool always) { alwaysWhole_ = always; }
  // The window's back buffer keeps what is drawn into it from one frame to the next, and
  // the window shows the rectangles that changed (lastChangedRects) instead of swapping.
  void setWindowKeepsPicture(bool keeps);
  // Where the last drawn frame changed the back buffer: the whole of it unless the window
  // keeps its picture.
  const std::vector<PixelRect>& lastChangedRects() const { return changedRects_; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  // Samples a pixel of the last drawn frame: 1 without multisampling.
  int samplesInUse() const;

  // What the last drawn frame redrew.
  struct Redrawn {
    bool whole = false;            // every pixel
    int64_t scenePixels = 0;       // of the 3-D picture
    int64_t shownPixels = 0;       // of the picture with the interface
    bool wholeShadowMap = false;
    int64_t shadowTexels = 0;      // of the shadow map (0: kept)
    int rectsBeginningAtAQuad = 0; // redrawn from an opaque quad up, not from the 3-D picture
  };
  const Redrawn& lastRedrawn() const { return redrawn_; }

 private:
  struct Gpu;
  // Builds the programs this frame draws with that are not built yet.
  void buildNeeded(bool lit, bool shadow, bool effect);
  // False when the driver refuses every target.
  bool ensureTargets(int width, int height, bool* remade);
  // Whether the targets made so far serve a frame of this size as they are.
  bool targetsFit(int width, int height) const;
  int wantedSamples() const { return oneSampleForNow_ ? 1 : settings_.antiAliasingSamples; }
  void drawShadowMap(const WorldDamage& damage);
  void orderNearestFirst();
  void drawScene(const std::vector<PixelRect>& rects);
  void compose(const std::vector<PixelRect>& rects);
  // The last frame of the previous scene, faded out over the first frames of a new one.
  void startFadeIfNewScene(const Scene& scene);
  float fadeLeft() const;  // 1 at the switch .. 0 when over
  GlRendererSettings settings_;
  const Scene* lastScene_ = nullptr;
  double fadeStartSeconds_ = -1;
  std::unique_ptr<Gpu> gpu_;
  RenderFrame frame_;
  RedrawTracker tracker_;
  bool whole_ = true;
  bool alwaysWhole_ = false;
  bool windowKeepsPicture_ = false;
  bool oneSampleForNow_ = false;
  bool samplesSwitched_ = false;  // since the last drawn frame
  std::vector<PixelRect> changedRects_;
  ShadowBox shadowBox_;  // the shadow map's, kept while the casters stay inside it
  std::vector<size_t> drawOrder_;  // of the opaque items, nearest first
  std::vector<float> drawOrderDepth_;
  std::unordered_map<const void*, float> groupDepth_;
  WorldRecord world_;
  InterfaceRecord sceneInterface_, overlayInterface_;
  std::vector<InterfaceQuad> sceneQuads_, overlayQuads_;
  std::vector<InterfaceQuad> lastSceneQuads_, lastOverlayQuads_;  // of the last frame that built them
  bool drewLastCall_ = false;
  uint64_t framesDrawn_ = 0;
  Redrawn redrawn_;
};

}  // namespace tg
