#include "tower/height_controller.h"

#include <algorithm>
#include <cmath>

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
  const RectTransform* own = gameObject().get<RectTransform>();
  if (!own) return;
  Camera* cam = Camera::main(scene());
  camController* rig = cam ? cam->gameObject().get<camController>() : nullptr;
  // Everything in the interface's reference units: the slider's height and the pointer's
  // offset from the slider's pivot are both divided by the layout's scale.
  const Vec2 screen = scene().screenSize();
  const float k = RectTransform::scaleFactor(screen);
  const ScreenRect r = own->screenRect(screen);
  // The slider's height in its own units (a transform scale on it or a parent included).
  const float scale = own->layoutRect(screen).size().y > 0 ? r.size().y / own->layoutRect(screen).size().y : 1;
  const float H = k > 0 ? r.size().y / k / scale : 0;
  if (H <= 0) return;
  Vec2 pointer;
  if (mouseDown_ && pointerPosition(input(), pointer)) {
    const Vec2 pivot = own->screenPivot(screen);
    const float h = (pointer.y - pivot.y) / k / scale;
    const float yMin = -own->pivot.y * H;
    power_ = std::clamp(1 - (h - yMin) / H, 0.0f, 1.0f);
    if (rig) rig->percentHeight = power_;
  }
  // The knob shows the camera's height whoever set it (the slider, a slide on the screen,
  // the keys, the computer's turn), from one end of the track to the other.
  const float shown = mouseDown_ ? power_ : (rig ? std::clamp(rig->percentHeight, 0.0f, 1.0f) : power_);
  if (GameObject* cue = cueTransform.get())
    if (RectTransform* rt = cue->get<RectTransform>()) {
      const float travel = std::max(H - rt->sizeDelta.y, 0.0f);
      const float y = travel * (0.5f - shown);
      if (std::abs(rt->anchoredPosition.y - y) > 0.01f) {
        rt->anchoredPosition.y = y;
        rt->changed();
      }
    }
}

}  // namespace tg
