// The camera gestures of a match: two fingers pinch the field of view, one finger sliding
// sideways orbits the camera, one finger sliding up or down moves it along the tower. One
// state (controlStatus) keeps gestures and block handling apart.
#include <algorithm>
#include <cmath>

#include "tower/cam_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "platform/ui/ui_system.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

camController* cameraRig(Scene& scene, Camera*& camera) {
  camera = Camera::main(scene);
  return camera ? camera->gameObject().get<camController>() : nullptr;
}

// Beyond half the screen a slide counts as full deflection; within it, twice its percentage.
float shapeSlide(float percent) {
  if (percent > 50) return 100;
  if (percent < -50) return -100;
  return 2 * percent;
}

}  // namespace

bool gameController::FingerTouchingUI(Vec2 position) const {
  UiSystem* ui = scene().findSystem<UiSystem>();
  if (!ui) return false;
  for (const GameObject* hit : ui->hitTest(position))
    if (hit->compareTag(tags::kAvoidTouchscreen)) return true;
  return false;
}

void gameController::Controls() {
  // A desktop window can be resized at any time: the slide thresholds follow its size.
  const Vec2 screen = scene().screenSize();
  screenPercentX = screen.x / 100;
  screenPercentY = screen.y / 100;
  const std::vector<Touch>& touches = input().touches();
  Camera* camera = nullptr;
  camController* rig = cameraRig(scene(), camera);

  if (touches.size() == 2 && (controlStatus == ControlStatus::Waiting || controlStatus == ControlStatus::Zooming)) {
    controlStatus = ControlStatus::Zooming;
    if (FingerTouchingUI(touches[0].position) || FingerTouchingUI(touches[1].position)) return;
    if (!camera) return;
    const Vec2 prev0 = touches[0].position - touches[0].delta;
    const Vec2 prev1 = touches[1].position - touches[1].delta;
    const float dPrev = glm::length(prev0 - prev1);
    const float dNow = glm::length(touches[0].position - touches[1].position);
    camera->setFieldOfView(
        std::clamp(camera->fieldOfViewDegrees + (dPrev - dNow) * 0.5f * cameraZoomSpeed, cameraMinFov, cameraMaxFov));
    return;
  }
  if (touches.size() != 1) {
    controlStatus = ControlStatus::Waiting;
    if (touches.empty()) {
      // Nothing down: no slide is under way and the camera stops orbiting.
      initX = initY = initH = -1;
      if (rig) rig->SetOrbitSpeed(0);
    }
    return;
  }

  const Touch& t = touches.front();
  if (t.phase == TouchPhase::Ended) {
    initX = initY = initH = -1;
    if (rig) rig->SetOrbitSpeed(0);
    return;
  }
  // A press on a control (the height slider, a button) belongs to the interface, never to
  // the camera.
  if (scene().pointerRouting().pressOnUserInterface) return;
  if (t.phase != TouchPhase::Moved || !rig) return;

  if (initX == -1) initX = t.position.x;
  if (initY == -1) initY = t.position.y;
  if (initH == -1) initH = rig->percentHeight;
  diffX = (t.position.x - initX) / screenPercentX;
  if (std::abs(diffX) > cameraMinSlide * screenPercentY / screenPercentX &&
      (controlStatus == ControlStatus::Waiting || controlStatus == ControlStatus::Horizontal)) {
    diffX = shapeSlide(diffX);
    rig->SetOrbitSpeed(diffX);
    controlStatus = ControlStatus::Horizontal;
  }
  diffY = (t.position.y - initY) / screenPercentY;
  if (std::abs(diffY) > cameraMinSlide &&
      (controlStatus == ControlStatus::Waiting || controlStatus == ControlStatus::Vertical)) {
    diffY = shapeSlide(diffY);
    rig->percentHeight = std::clamp(initH + diffY / 100, 0.0f, 1.0f);
    controlStatus = ControlStatus::Vertical;
  }
}

}  // namespace tg
