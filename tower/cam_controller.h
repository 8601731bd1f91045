#pragma once
// The tower scene's camera rig, on the main camera: follows a height chosen as a fraction of
// the tower's extent, orbits a pivot on the tower's axis while an orbit speed is set, and
// steps the field of view. It reads no input: the gestures and the height slider write
// percentHeight and the orbit speed. In a wide window it comes closer during a match so that
// the tower fills the height (landscapeFraming).
#include <cstdint>

#include "platform/core/behaviour.h"

namespace tg {

class gameController;

class camController : public BehaviourOf<camController> {
 public:
  static constexpr float kZoomMinFov = 50;  // Zoom's fixed bounds, degrees
  static constexpr float kZoomMaxFov = 75;
  static constexpr float kOrbitTiltDegrees = 15;

  // Scene settings that nothing reads: Zoom keeps its own bounds (kZoomMinFov, kZoomMaxFov)
  // and the pinch its controller's (gameController::cameraMinFov, cameraMaxFov).
  float minFov = 50;   // degrees
  float maxFov = 75;   // degrees
  float perspectiveZoomSpeed = 0.5f;
  float heightOffset = 5;     // world units above the block heights
  float percentHeight = 1;    // 0 = level with the top block, 1 = with the lowest
  float smoothSpeed = 1.5f;   // approach rate per game second
  float orbitSpeed = 20;      // orbit speed at 100 percent
  float orbitSpeedMod = 2;    // extra factor on the orbit angle per second
  ObjectRef rotationPivot;    // on the tower's vertical axis
  // In a window wider than tall the tower would stand small in the middle of the height: during
  // a match the camera then comes this much closer to the axis (and its height offset with it),
  // so that the tower fills the height. 1 in a tall window.
  float landscapeFraming = 0.45f;

  void onFirstFrame() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("rotationPivot", rotationPivot).foundAtStart("gc", gc_);
  }

  // The orbit speed from a gesture's percentage (-100..100); 0 stops the orbit.
  void SetOrbitSpeed(float percent);
  // Steps the field of view by `qty` degrees within [50, 75].
  void Zoom(int32_t qty);
  // Sets percentHeight so that the camera comes level with `worldY` (plus heightOffset, as
  // for a block height), within the tower's span: the computer's choice is kept in view.
  void lookAtHeight(float worldY);
  // The block height the camera is level with now (its height less the offset it keeps).
  float levelHeight() const;

  float currentOrbit() const { return currentOrbit_; }
  void setCurrentOrbit(float v) { currentOrbit_ = v; }
  float targetHeight() const { return targetHeight_; }

 private:
  void recomputeTarget();
  // The framing factor for the window's shape (landscapeFraming or 1).
  float framing() const;
  // During a match: the camera's distance from the axis approaches the resting distance
  // times the framing.
  void frameTower(float approach);
  // The least and greatest height of the tower's standing blocks; false without blocks.
  bool towerSpan(float& bottom, float& top) const;

  Ref<gameController> gc_;
  float prevHeightPercent_ = 0;
  float prevFraming_ = 1;
  float targetHeight_ = 0;
  float currentOrbit_ = 0;
};

}  // namespace tg
