#pragma once
// The user-interface system of a scene: which elements are drawn in which order, which of
// them are under a screen point, and the primary pointer's presses on them.
// - Drawing order is hierarchy order: a parent below its children, earlier siblings below
//   later ones, root objects in creation order.
// - Only active elements that take hits are hit (see elementTakesHits).
// - A press that lands on a hit-taking element belongs to the interface for as long as it
//   is held: colliders ignore it, while the raw touch stays in the input.
// - The element that was pressed receives the release wherever the pointer then is; a
//   button clicks and a toggle flips when press and release are on the same control.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_system.h"
#include "platform/ui/rect_transform.h"

namespace tg {

class Scene;
struct Touch;

class UiSystem final : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}

  // Every active element, back to front.
  std::vector<GameObject*> drawOrder() const;
  // The same with each element's screen rectangle (RectTransform::screenRect), worked out
  // in one pass down the hierarchy.
  struct Placed {
    GameObject* object;
    ScreenRect rect;
  };
  std::vector<Placed> placedElements() const;
  // The active hit-taking elements under `screenPoint` (drawable pixels), front to back.
  std::vector<GameObject*> hitTest(Vec2 screenPoint) const;

  int pointerOrder() const override { return 0; }
  void pointerEvents(const Input& input) override;

  // The control holding the current press, if any (null when the press is on nothing that
  // reacts, or after its object went).
  GameObject* pressedControl() const { return press_.control.get(); }
  // The button or toggle under the mouse while nothing is pressed (null on touch screens).
  GameObject* hoveredControl() const { return hovered_.get(); }

 private:
  struct Press {
    bool active = false;
    int64_t touchId = 0;
    uint64_t beganFrame = 0;
    ObjectRef control;  // the object whose button, toggle or touch handlers get the press
    bool controlWasInteractable = false;
  };
  void begin(const Touch& touch);
  void end(const Touch* touch);
  void followMouse(const Input& input);

  Scene& scene_;
  Press press_;
  ObjectRef hovered_;
  Vec2 lastMouse_{-1, -1};
  bool clearRoutingNextFrame_ = false;
};

// Whether any active hit-taking element of `scene` lies under `screenPoint`.
bool uiPointHits(Scene& scene, Vec2 screenPoint);

}  // namespace tg
