#include "platform/ui/ui_system.h"

#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_hit_rules.h"

namespace tg {

namespace {

// Where a layout point lands on the screen once the transform scales of an element and
// its parents are applied: screen = offset + point * scale.
struct ScaleMap {
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 apply(Vec2 p) const { return offset + p * scale; }
};

struct Walker {
  Vec2 screen;
  float k;
  std::vector<UiSystem::Placed>* placed;
  std::vector<GameObject*>* order;

  // `parentLayout` is the parent's rectangle before scaling, `map` the parent's scaling.
  void visit(GameObject& o, const ScreenRect& parentLayout, const ScaleMap& map) const {
    // An inactive object hides its whole subtree.
    if (!o.activeInHierarchy() || o.isBeingDestroyed()) return;
    const RectTransform* rt = o.get<RectTransform>();
    ScreenRect layout{{0, 0}, screen};
    ScaleMap own;  // an object that is no element starts a new layout: the whole screen
    if (rt) {
      const Vec2 psize = parentLayout.size();
      const Vec2 aMin = parentLayout.min + psize * rt->anchorMin;
      const Vec2 aMax = parentLayout.min + psize * rt->anchorMax;
      const Vec2 size = (aMax - aMin) + rt->sizeDelta * k;
      const Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition * k;
      layout.min = pivotPos - size * rt->pivot;
      layout.max = layout.min + size;
      const Vec3 s = o.transform().localScale();
      const Vec2 ks{s.x, s.y};
      own.scale = map.scale * ks;
      own.offset = map.offset + pivotPos * (Vec2(1, 1) - ks) * map.scale;
      const Vec2 a = own.apply(layout.min), b = own.apply(layout.max);
      if (placed) placed->push_back({&o, ScreenRect{glm::min(a, b), glm::max(a, b)}});
      if (order) order->push_back(&o);
    }
    for (const ObjectRef& c : o.transform().children())
      if (GameObject* child = c.get()) visit(*child, layout, own);
  }
};

bool alive(GameObject* o) { return o && !o->isBeingDestroyed(); }

void sendTouch(GameObject& control, bool down) {
  if (!control.activeInHierarchy()) return;  // handlers run only on active objects
  for (Behaviour* b : control.getAll<Behaviour>()) {
    if (down) {
      b->onTouchDown();
    } else {
      b->onTouchUp();
    }
  }
}

bool interactable(const GameObject& control) {
  if (const Button* b = control.get<Button>(); b && !b->interactable()) return false;
  if (const Toggle* t = control.get<Toggle>(); t && !t->interactable) return false;
  return true;
}

}  // namespace

std::vector<GameObject*> UiSystem::drawOrder() const {
  std::vector<GameObject*> out;
  const Vec2 screen = scene_.screenSize();
  const Walker w{screen, RectTransform::scaleFactor(screen), nullptr, &out};
  for (GameObject* o : scene_.objects())
    if (!o->transform().parent()) w.visit(*o, ScreenRect{{0, 0}, screen}, ScaleMap{});
  return out;
}

std::vector<UiSystem::Placed> UiSystem::placedElements() const {
  std::vector<Placed> out;
  const Vec2 screen = scene_.screenSize();
  const Walker w{screen, RectTransform::scaleFactor(screen), &out, nullptr};
  for (GameObject* o : scene_.objects())
    if (!o->transform().parent()) w.visit(*o, ScreenRect{{0, 0}, screen}, ScaleMap{});
  return out;
}

std::vector<GameObject*> UiSystem::hitTest(Vec2 screenPoint) const {
  const std::vector<Placed> placed = placedElements();
  std::vector<GameObject*> hits;
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    if (it->rect.contains(screenPoint) && elementTakesHits(*it->object)) hits.push_back(it->object);
  return hits;
}

void UiSystem::pointerEvents(const Input& input) {
  PointerRouting& routing = scene_.pointerRouting();
  // The colliders saw the frame in which an interface press ended as still belonging to the
  // interface; from the next frame on the pointer is theirs again.
  if (clearRoutingNextFrame_) {
    routing.pressOnUserInterface = false;
    clearRoutingNextFrame_ = false;
  }

  if (press_.active) {
    const Touch* t = input.touchById(press_.touchId);
    if (!t) {
      end(nullptr);  // the touch went without an end we saw (the input was taken away)
    } else if (t->phase == TouchPhase::Began && scene_.time().frame != press_.beganFrame) {
      end(nullptr);  // the finger id was reused: the old touch is over
    } else if (t->phase == TouchPhase::Ended) {
      end(t);
      return;
    } else {
      return;
    }
  }

  const Touch* primary = input.primaryTouch();
  if (primary && primary->phase == TouchPhase::Began) begin(*primary);
  followMouse(input);
}

void UiSystem::followMouse(const Input& input) {
  // Only a mouse hovers; the check runs when it moved or something was pressed, so a still
  // screen stays still.
  const MouseState& m = input.mouse();
  if (!m.present) return;
  GameObject* before = hovered_.get();
  if (press_.active) {
    hovered_ = ObjectRef();
  } else if (m.position != lastMouse_ || (before && !alive(before))) {
    const std::vector<GameObject*> hits = hitTest(m.position);
    GameObject* control = hits.empty() ? nullptr : controlForHit(*hits.front());
    const bool shows = control && (control->get<Button>() || control->get<Toggle>()) && interactable(*control);
    hovered_ = shows ? ObjectRef(control) : ObjectRef();
  }
  lastMouse_ = m.position;
  if (GameObject* now = hovered_.get(); now != before) {
    if (alive(before)) scene_.markInterfaceChanged(*before);
    if (now) scene_.markInterfaceChanged(*now);
  }
}

void UiSystem::begin(const Touch& touch) {
  const std::vector<GameObject*> hits = hitTest(touch.position);
  if (hits.empty()) return;
  press_ = Press{};
  press_.active = true;
  press_.touchId = touch.id;
  press_.beganFrame = scene_.time().frame;
  scene_.pointerRouting().pressOnUserInterface = true;
  clearRoutingNextFrame_ = false;
  GameObject* control = controlForHit(*hits.front());
  if (!control) return;
  press_.control = ObjectRef(control);
  press_.controlWasInteractable = interactable(*control);
  scene_.markInterfaceChanged(*control);  // the pressed look
  if (Button* b = control->get<Button>(); b && !press_.controlWasInteractable && b->onDeniedPress) {
    const std::function<void()> denied = b->onDeniedPress;
    denied();
    control = press_.control.get();
    if (!alive(control)) return;
  }
  sendTouch(*control, true);
}

void UiSystem::end(const Touch* touch) {
  const Press press = press_;
  press_ = Press{};
  clearRoutingNextFrame_ = true;
  GameObject* control = press.control.get();
  if (!alive(control)) return;
  scene_.markInterfaceChanged(*control);  // back to the resting look
  sendTouch(*control, false);
  // Handlers may have destroyed or hidden the control: look again.
  control = press.control.get();
  if (!touch || !alive(control) || !control->activeInHierarchy()) return;
  if (!press.controlWasInteractable || !interactable(*control)) return;
  const std::vector<GameObject*> hits = hitTest(touch->position);
  if (hits.empty() || controlForHit(*hits.front()) != control) return;
  if (Button* b = control->get<Button>(); b && b->onClick) {
    // A copy: the handler may replace the button's own handler while it runs.
    const std::function<void()> click = b->onClick;
    click();
  }
  control = press.control.get();
  if (!alive(control)) return;
  if (Toggle* t = control->get<Toggle>()) t->setIsOn(!t->isOn());
}

bool uiPointHits(Scene& scene, Vec2 screenPoint) { return !scene.system<UiSystem>().hitTest(screenPoint).empty(); }

}  // namespace tg
