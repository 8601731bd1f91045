#include "scenes/demo/demo_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace tg {

void DemoLayout::apply() {
  const Vec2 screen = scene().screenSize();
  const int now = screen.x > screen.y ? 1 : 0;
  if (now == orientation_) return;
  GameObject* cam = camera.get();
  GameObject* top = topPanel.get();
  GameObject* bottom = bottomPanel.get();
  RectTransform* topRt = top ? top->get<RectTransform>() : nullptr;
  RectTransform* bottomRt = bottom ? bottom->get<RectTransform>() : nullptr;
  if (orientation_ < 0) {
    // The builders' placement is the portrait one.
    if (topRt) topPortrait_ = {topRt->anchorMin, topRt->anchoredPosition};
    if (bottomRt) bottomPortrait_ = {bottomRt->anchorMin, bottomRt->anchoredPosition};
    if (cam) {
      const Vec3 d = cam->transform().position() - lookAt;
      if (glm::length(d) > 1e-4f) {
        direction_ = glm::normalize(d);
        portraitDistance_ = glm::length(d);
      }
    }
  }
  orientation_ = now;
  const auto place = [](RectTransform* rt, Place p) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = p.anchor;
    rt->anchoredPosition = p.position;
    rt->changed();
  };
  if (now == 1) {
    // Half a panel's width (520) and a margin in from each side; the lower one a little
    // lower, clear of a banner along the bottom edge.
    place(topRt, {{0, 0.5f}, {540, 140}});
    place(bottomRt, {{1, 0.5f}, {-540, -60}});
  } else {
    place(topRt, topPortrait_);
    place(bottomRt, bottomPortrait_);
  }
  if (cam) {
    const Vec3 target = now == 1 ? landscapeLookAt : lookAt;
    cam->transform().setPosition(target + direction_ * (now == 1 ? landscapeDistance : portraitDistance_));
    cam->transform().lookAt(target);
  }
}

}  // namespace tg
