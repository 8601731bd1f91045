#include "ui/ui_system.h"

#include <functional>

#include "core/behaviour.h"
#include "core/game_object.h"
#include "core/input.h"
#include "core/scene.h"
#include "ui/rect_transform.h"
#include "ui/ui_elements.h"
#include "ui/ui_hit_rules.h"

namespace tg {

namespace {

void appendActiveElements(GameObject& o, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree.
  if (!o.activeInHierarchy() || o.isBeingDestroyed()) return;
  if (isUiElement(o)) out.push_back(&o);
  for (const ObjectRef& c : o.transform().children())
    if (GameObject* child = c.get()) appendActiveElements(*child, out);
}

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
  for (GameObject* o : scene_.objects())
    if (!o->transform().parent()) appendActiveElements(*o, out);
  return out;
}

std::vector<GameObject*> UiSystem::hitTest(Vec2 screenPoint) const {
  const std::vector<GameObject*> order = drawOrder();
  const Vec2 screen = scene_.screenSize();
  std::vector<GameObject*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    if (!elementTakesHits(*o)) continue;
    if (o->get<RectTransform>()->screenRect(screen).contains(screenPoint)) hits.push_back(o);
  }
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
  sendTouch(*control, true);
}

void UiSystem::end(const Touch* touch) {
  const Press press = press_;
  press_ = Press{};
  clearRoutingNextFrame_ = true;
  GameObject* control = press.control.get();
  if (!alive(control)) return;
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
