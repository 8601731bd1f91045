#include "tower/height_controller.h"

#include <algorithm>

#include "tower/cam_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace tg {

namespace {

// The pointer's screen position: the first touch (the mouse is one too).
bool pointerPosition(const Input& in, Vec2& out) {
  if (const Touch* t = in.primaryTouch()) {
    out = t->position;
    return true;
  }
  return false;
}

}  // namespace

void heightController::onFirstFrame() {
  if (const GameObject* cue = cueTransform.get())
    if (const RectTransform* rt = cue->get<RectTransform>()) {
      cueMax_ = std::abs(rt->anchoredPosition.y);
      cueMin_ = rt->anchoredPosition.y;
      cueOriginalPos_ = cue->transform().localPosition();
    }
}

void heightController::onFrame() {
  if (!mouseDown_) return;
  const RectTransform* own = gameObject().get<RectTransform>();
  Vec2 pointer;
  if (!own || !pointerPosition(input(), pointer)) return;
  // Everything in the interface's reference units: the slider's height and the pointer's
  // offset from the slider's pivot are both divided by the layout's scale.
  const Vec2 screen = scene().screenSize();
  const float k = RectTransform::scaleFactor(screen);
  if (k <= 0) return;
  const ScreenRect r = own->screenRect(screen);
  const float H = r.size().y / k;
  if (H <= 0) return;
  const Vec2 pivot = own->screenPivot(screen);
  const float h = (pointer.y - pivot.y) / k;
  const float yMin = -own->pivot.y * H;
  const float yMax = yMin + H;
  power_ = std::clamp(1 - (h - yMin) / H, 0.0f, 1.0f);
  if (h > yMin && h < yMax)
    if (GameObject* cue = cueTransform.get())
      if (RectTransform* rt = cue->get<RectTransform>()) {
        const float y = H * (0.5f - power_);
        if (rt->anchoredPosition.y != y) {
          rt->anchoredPosition.y = y;
          rt->changed();
        }
      }
  if (Camera* cam = Camera::main(scene()))
    if (camController* rig = cam->gameObject().get<camController>()) rig->percentHeight = power_;
}

}  // namespace tg
