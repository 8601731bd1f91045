#pragma once
// A one-off burst of small particles flying out from where the object stands when it enters
// the scene (a copy of a template bursts when it is placed). Each particle starts in the
// start colour and fades out over `lifetimeSeconds` of game time. Blended, unlit.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class ParticleBurst : public Cloneable<ParticleBurst> {
 public:
  struct Particle {
    Vec3 position;
    float size;  // world units across
    Color color;
  };

  int count = 24;
  double lifetimeSeconds = 0.8;
  float speed = 3.0f;          // world units per second, at launch
  float gravity = 6.0f;        // world units per second squared, downwards
  float sizeWorld = 0.18f;
  // When the burst is over its object is destroyed, so placed bursts do not pile up.
  bool destroyObjectWhenDone = true;

  Color startColor() const { return startColor_; }
  void setStartColor(Color c);

  // Starts again from the object's current position at the given game time.
  void play(double nowGameSeconds);
  bool alive(double nowGameSeconds) const;
  bool playing() const { return playing_; }
  // The particles as they are at `nowGameSeconds` (empty once the burst is over).
  void particlesAt(double nowGameSeconds, std::vector<Particle>& out) const;

  // Called once a frame by the renderer: ends the burst when its time is up. Returns true
  // when its look changed since the last call (not while game time stands still).
  bool advance(double nowGameSeconds);

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }

 private:
  Color startColor_{1, 1, 1, 1};
  Vec3 origin_{0, 0, 0};
  double startSeconds_ = 0;
  uint32_t seed_ = 1;
  bool playing_ = false;
  double lastAdvanceSeconds_ = -1;
};

}  // namespace tg
