/*
 * Animates the scene, then rebuilds the kept frame if forced or if the tracker asks for it.
 */
#include "platform/render/headless_renderer.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

void animateRenderables(Scene& scene) {
  if (RenderWorld* w = scene.findSystem<RenderWorld>()) w->animate();
}

void HeadlessRenderer::render(Scene& scene, Scene* overlay) {
  // Comes before the early return, so trails and bursts advance even when no frame is built.
  animateRenderables(scene);
  if (!alwaysBuild_ && !tracker_.needsRedraw(scene, overlay)) return;
  buildRenderFrame(scene, frame_);
  tracker_.drawn(scene, overlay);
  ++framesBuilt_;
}

}  // namespace tg
