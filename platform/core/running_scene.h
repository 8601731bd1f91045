#pragma once
// The scene a runner runs, with its frame loop, and the one step in which scenes switch.
// Every runner (headless, the window, any later one that is handed a frame at a time) does
// the same each frame: runFrame(), then switchIfAsked() with the screen size of the moment.
// A scene asks for another with Scene::requestLoad; the switch happens there, between two
// frames, never inside one.
#include <memory>
#include <string>

#include "platform/core/frame_loop.h"
#include "platform/core/scene_registry.h"

namespace tg {

enum class SceneSwitch {
  Stayed,    // nothing was asked for
  Switched,  // the scene asked for is running now, with a fresh frame loop
  Refused,   // the name asked for is no scene: the request is dropped and the scene runs on
};

class RunningScene {
 public:
  // `renderer` may be null (nothing drawn); the clock, the input and the renderer outlive this.
  RunningScene(const SceneRegistry& registry, FrameClock& clock, InputSource& input, FrameLoopSettings settings,
               FrameRenderer* renderer);
  ~RunningScene();  // the frame loop goes before its scene
  RunningScene(const RunningScene&) = delete;
  RunningScene& operator=(const RunningScene&) = delete;

  // Builds the named scene at the given screen size and runs it from now on; false, and
  // what ran before runs on, when the registry knows no such scene.
  bool load(const std::string& name, int screenWidthPixels, int screenHeightPixels);
  bool running() const { return scene_ != nullptr; }

  // Only while running().
  Scene& scene() { return *scene_; }
  FrameLoop& loop() { return *loop_; }
  void runFrame() { loop_->runFrame(); }

  // The step after each frame: when the scene asked for another, that one is built at the
  // given size and replaces it. A name the registry does not know is said on standard error.
  SceneSwitch switchIfAsked(int screenWidthPixels, int screenHeightPixels);

  // Lets go of the loop, then the scene (before what they reach, such as a window's
  // renderer, goes).
  void stop();

 private:
  const SceneRegistry& registry_;
  FrameClock& clock_;
  InputSource& input_;
  const FrameLoopSettings settings_;
  FrameRenderer* renderer_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
};

}  // namespace tg
