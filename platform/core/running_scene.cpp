/*
 * Keeps a scene and the frame loop built on it as a pair, which load() replaces together.
 */
#include "platform/core/running_scene.h"

#include <cstdio>

namespace tg {

RunningScene::RunningScene(const SceneRegistry& registry, FrameClock& clock, InputSource& input,
                           FrameLoopSettings settings, FrameRenderer* renderer)
    : registry_(registry), clock_(clock), input_(input), settings_(settings), renderer_(renderer) {}

RunningScene::~RunningScene() { stop(); }

bool RunningScene::load(const std::string& name, int screenWidthPixels, int screenHeightPixels) {
  // Built before stop(), so an unknown name leaves the running pair untouched; for a moment both
  // scenes exist.
  std::unique_ptr<Scene> replacement = registry_.load(name, SceneSettings{name, screenWidthPixels, screenHeightPixels});
  if (!replacement) return false;
  stop();
  scene_ = std::move(replacement);
  loop_ = std::make_unique<FrameLoop>(*scene_, clock_, input_, settings_);
  loop_->setRenderer(renderer_);
  return true;
}

SceneSwitch RunningScene::switchIfAsked(int screenWidthPixels, int screenHeightPixels) {
  if (!scene_) return SceneSwitch::Stayed;
  // Held as a copy, because load() destroys the scene that was asked.
  const std::string next = scene_->requestedLoad();
  if (next.empty()) return SceneSwitch::Stayed;
  if (load(next, screenWidthPixels, screenHeightPixels)) return SceneSwitch::Switched;
  std::fprintf(stderr, "teeterglide: a scene asked for '%s', which does not exist\n", next.c_str());
  // Without clearing the request, the same unknown name would be tried and reported again after
  // the next frame.
  scene_->requestLoad("");
  return SceneSwitch::Refused;
}

// Does nothing when no scene is loaded, so it may be called repeatedly.
void RunningScene::stop() {
  loop_.reset();
  scene_.reset();
}

}  // namespace tg
