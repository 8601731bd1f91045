#pragma once
// Plays an arbitrary stream of touches, mouse events and keys on a real scene,
// headless, and checks invariants after every frame. The stream is read in
// records of five bytes:
//   op  0 finger down, 1 finger move, 2 finger up (finger = a % 4)
//       3 mouse button down or up (button a % 3), 4 mouse move, 5 key down or up
//       (key a), 6 the next frames (1 + a % 8 of them), 7 the wheel (a - 128 steps)
//   a   as above;  b c  x (16 bits, -25 % to 125 % of the width);  d a  y likewise.
// Whatever the bytes, nothing may crash, and every check must hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scenes/all_scenes.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input_source.h"
#include "platform/core/overlay.h"
#include "tests/reliability/game_invariants.h"
#include "platform/render/headless_renderer.h"
#include "tests/support/test_platform.h"

namespace tg::fuzz {

class StreamInput final : public InputSource {
 public:
  StreamInput(const uint8_t* data, size_t size, Vec2 screen) : data_(data), size_(size), screen_(screen) {}
  bool finished() const { return at_ + 5 > size_; }

  std::vector<InputEvent> poll(double) override {
    std::vector<InputEvent> out;
    if (waitFrames_ > 0) {
      --waitFrames_;
      return out;
    }
    while (!finished()) {
      const uint8_t op = data_[at_] % 8, a = data_[at_ + 1];
      const Vec2 p{coordinate(data_[at_ + 2], data_[at_ + 3], screen_.x), coordinate(data_[at_ + 4], a, screen_.y)};
      at_ += 5;
      InputEvent e;
      e.position = p;
      using K = InputEvent::Kind;
      switch (op) {
        case 0: e.kind = K::FingerDown; e.id = a % 4; break;
        case 1: e.kind = K::FingerMove; e.id = a % 4; break;
        case 2: e.kind = K::FingerUp; e.id = a % 4; break;
        case 3:
          e.button = a % 3;
          e.kind = mouseHeld_[e.button] ? K::MouseUp : K::MouseDown;
          mouseHeld_[e.button] = !mouseHeld_[e.button];
          break;
        case 4: e.kind = K::MouseMove; break;
        case 5: {
          const int index = 1 + a % (static_cast<int>(Key::Count) - 1);
          e.key = static_cast<Key>(index);
          e.kind = keyHeld_[index] ? K::KeyUp : K::KeyDown;
          keyHeld_[index] = !keyHeld_[index];
          break;
        }
        case 6:
          waitFrames_ = a % 8;
          return out;
        default: e.kind = K::MouseWheel; e.position = {0, float(int(a) - 128)}; break;
      }
      out.push_back(e);
    }
    return out;
  }

 private:
  static float coordinate(uint8_t high, uint8_t low, float extent) {
    return (float((high << 8) | low) / 65535.0f * 1.5f - 0.25f) * extent;
  }
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  int waitFrames_ = 0;
  Vec2 screen_;
  bool mouseHeld_[3] = {};
  bool keyHeld_[static_cast<int>(Key::Count)] = {};
};

[[noreturn]] inline void fault(const std::string& what) {
  std::fprintf(stderr, "scene fault: %s\n", what.c_str());
  std::abort();
}

// `settle` frames before the stream (the level builds), `after` frames once it is played.
inline void playOnScene(const char* sceneName, const uint8_t* data, size_t size,
                        const std::vector<test::FrameCheck>& extraChecks, int settle = 30, int after = 120) {
  ScopedTestPlatform platform;
  resetOverlayScene();
  std::vector<test::FrameCheck> checks = extraChecks;
  checks.push_back(test::storedValuesStayValid(platform.store()));
  {
    SceneRegistry registry;
    registerAllScenes(registry);
    const Vec2 screen{1080, 1920};
    std::unique_ptr<Scene> scene = registry.load(sceneName, SceneSettings{sceneName, 1080, 1920});
    if (!scene) fault(std::string("no scene ") + sceneName);
    ManualFrameClock clock(1.0 / 60.0);
    NoInput none;
    StreamInput stream(data, size, screen);
    HeadlessRenderer renderer;
    {
      FrameLoop warmUp(*scene, clock, none);
      warmUp.setRenderer(&renderer);
      warmUp.runFrames(settle);
    }
    FrameLoop loop(*scene, clock, stream);
    loop.setRenderer(&renderer);
    int frame = 0;
    int quiet = 0;
    // A stream of 5-byte records lasts at most one frame per record, plus its waits.
    while (quiet < after && frame < 100000) {
      loop.runFrame();
      ++frame;
      if (stream.finished()) ++quiet;
      for (const auto& check : checks) {
        const std::string broken = check(*scene);
        if (!broken.empty()) fault("frame " + std::to_string(frame) + ": " + broken);
      }
    }
  }
  resetOverlayScene();
}

}  // namespace tg::fuzz
