#pragma once
// A ribbon behind a moving object: the positions it passed through during the last
// `timeSeconds` of game time, coloured from the start colour at the object to the end colour
// at the tail, times the colour of its material. Blended, unlit.
#include <deque>

#include "platform/core/component.h"
#include "platform/render/material_slot.h"

namespace tg {

class TrailRenderer : public Cloneable<TrailRenderer> {
 public:
  struct Point {
    Vec3 position;
    double gameSeconds;  // when the object was there
  };

  double timeSeconds = 0.5;
  float startWidth = 0.4f;  // world units, at the object
  float endWidth = 0.0f;    // at the tail
  float minVertexDistance = 0.05f;

  Color startColor() const { return startColor_; }
  void setStartColor(Color c);
  Color endColor() const { return endColor_; }
  void setEndColor(Color c);
  bool emitting() const { return emitting_; }
  void setEmitting(bool e);

  // The trail's (first) material, shared or its own copy, as for MeshRenderer.
  const MaterialPtr& sharedMaterial() const { return slot_.shared(); }
  void setSharedMaterial(MaterialPtr m) { slot_.setShared(std::move(m)); }
  Material& material() { return slot_.own(); }

  // Forgets the recorded positions (after a jump, so no streak is drawn across it).
  void clear();
  const std::deque<Point>& points() const { return points_; }

  // Records the object's position at `nowGameSeconds` and drops expired points. Returns true
  // while the trail's look changes (it has points, which fade with age).
  bool advance(double nowGameSeconds);

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }

 private:
  void changed();
  Color startColor_{1, 1, 1, 1};
  Color endColor_{1, 1, 1, 0};
  bool emitting_ = true;
  MaterialSlot slot_;
  std::deque<Point> points_;
  double lastAdvanceSeconds_ = -1;
};

}  // namespace tg
