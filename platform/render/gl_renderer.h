#pragma once
// The window's renderer (OpenGL 3.3 core, current context required): the 3-D scene lit by
// its directional light with a shadow map, transparent objects and effects blended back to
// front, then the scene's user interface and the overlay's above it. A frame is drawn only
// when something visible changed; otherwise the last picture stays on screen.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/frame_loop.h"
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
};

class GlRenderer final : public FrameRenderer {
 public:
  explicit GlRenderer(GlRendererSettings settings = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with a reason when the driver cannot.
  bool initialise(std::string* error);

  void render(Scene& scene, Scene* overlay) override;
  // Whether the last render() call drew a new picture (the window then presents it).
  bool drewLastCall() const { return drewLastCall_; }
  // The next render() draws even when nothing changed (a new surface, a screenshot).
  void invalidate() { tracker_.invalidate(); }
  uint64_t framesDrawn() const { return framesDrawn_; }
  // Samples a pixel of the last drawn frame: 1 without multisampling.
  int samplesInUse() const;

 private:
  struct Gpu;
  // `keepScene`: only the interface changed; the 3-D picture of the last frame is reused.
  void draw(Scene& scene, Scene* overlay, bool keepScene);
  // The last frame of the previous scene, faded out over the first frames of a new one.
  void startFadeIfNewScene(const Scene& scene);
  float fadeLeft() const;  // 1 at the switch .. 0 when over
  GlRendererSettings settings_;
  const Scene* lastScene_ = nullptr;
  double fadeStartSeconds_ = -1;
  std::unique_ptr<Gpu> gpu_;
  RenderFrame frame_;
  RedrawTracker tracker_;
  bool drewLastCall_ = false;
  uint64_t framesDrawn_ = 0;
};

}  // namespace tg
