#pragma once
// The renderer of runs without a window: it builds every frame exactly as the window's
// renderer does (trails, bursts, which objects are drawn) and draws nothing.
#include <cstdint>

#include "platform/core/frame_loop.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/render_frame.h"

namespace tg {

class HeadlessRenderer final : public FrameRenderer {
 public:
  void render(Scene& scene, Scene* overlay) override;
  // Builds a frame even when nothing changed (benchmarks).
  void setAlwaysBuild(bool always) { alwaysBuild_ = always; }
  uint64_t framesBuilt() const { return framesBuilt_; }
  const RenderFrame& lastFrame() const { return frame_; }

 private:
  RenderFrame frame_;
  RedrawTracker tracker_;
  bool alwaysBuild_ = false;
  uint64_t framesBuilt_ = 0;
};

// Advances the scene's trails and bursts; the first step of every renderer's frame.
void animateRenderables(Scene& scene);

}  // namespace tg
