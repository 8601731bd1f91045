#pragma once
// Interface widgets both games build their screens from: boxes and pictures, labels at a
// place, buttons and switches bound to an operation of a behaviour, touch areas and a
// vertical slider. Sizes and positions are reference pixels (the 1080 x 1920 canvas).
//
// Controls bound with bindControl call the operation on the behaviour they name through a
// handle, and a copy of a control (or of a whole panel) made from a template calls the
// copy's behaviour when the behaviour's object was copied with it, never the original's.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/core/scene.h"

namespace tg {

// Calls `action` with the target object when the Button or Toggle beside it fires (for a
// toggle, with its new state). The target handle follows a copy of its hierarchy.
class ControlAction : public Cloneable<ControlAction> {
 public:
  ObjectRef target;
  std::function<void(GameObject& target, bool value)> action;

  void onEnterScene() override;
  void remapReferences(const CopyMap& map) override { target = map.remap(target); }
  void fire(bool value) const;
};

// Binds the Button or Toggle on `control` to `op` on the behaviour T of `target`.
template <class T>
void bindControl(GameObject& control, GameObject& target, std::function<void(T&, bool)> op) {
  ControlAction& a = control.add<ControlAction>();
  a.target = ObjectRef(&target);
  a.action = [op = std::move(op)](GameObject& t, bool value) {
    if (T* b = t.get<T>()) op(*b, value);
  };
  a.onEnterScene();  // the control may already be in the scene
}
template <class T>
void bindClick(GameObject& control, GameObject& target, std::function<void(T&)> op) {
  bindControl<T>(control, target, [op = std::move(op)](T& b, bool) { op(b); });
}

// Shows which of a row of buttons holds the current choice: each frame the button whose value
// `current()` returns takes `chosen`, the others `other`.
class ChoiceHighlight : public BehaviourOf<ChoiceHighlight> {
 public:
  struct Option {
    ObjectRef button;
    int value = 0;
  };
  std::vector<Option> options;
  std::function<int()> current;
  Color chosen{1, 1, 1, 1};
  Color other{0.5f, 0.5f, 0.5f, 1};

  void onFirstFrame() override { onLateFrame(); }
  void onLateFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    std::vector<ObjectRef> buttons;
    for (const Option& o : options) buttons.push_back(o.button);
    links.fromScene("options", buttons).holds("current", bool(current));
  }
};

// A rectangle of colour (optionally a picture) at `position` from `anchor` of the parent.
GameObject& makeBox(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    Color colour, Picture picture = nullptr);
// A panel filling its parent (the whole screen when `parent` is null), square and as
// transparent as its colour.
GameObject& makePanel(Scene& scene, GameObject* parent, const std::string& name, Color colour);
// A card in the shared panel look (ui_builders.h: rounded, shadowed, opaque whatever the
// colour's alpha), `size` at `position` from `anchor` of the parent (the screen when null).
GameObject& makeCard(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                     Color colour);
// A card over a dimmed screen: a shade filling the parent (the whole screen when null),
// named `name`, that takes every touch so nothing behind it reacts while it is up, and the
// card centred on it, offset by `cardPosition`.
struct DimmedCard {
  GameObject* shade = nullptr;
  GameObject* card = nullptr;
};
DimmedCard makeDimmedCard(Scene& scene, GameObject* parent, const std::string& name, Color shade,
                          const std::string& cardName, Vec2 cardPosition, Vec2 cardSize, Color cardColour);
// A label in its own box.
GameObject& makeText(Scene& scene, GameObject& parent, const std::string& text, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, Color colour, bool bold = false);
// A button with a caption (empty for none) and optionally a picture, at an anchor.
GameObject& makeButtonAt(Scene& scene, GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position,
                         Vec2 size, Color colour, float fontSize = 52, Picture picture = nullptr);

// The buttons of a screen whose presses call operations of the behaviour T on one object
// (the screen's controller): each is made as makeButtonAt makes it and bound with
// bindClick, its caption `fontSize` big unless the call gives a size of its own.
template <class T>
struct BoundButtons {
  Scene& scene;
  GameObject& target;
  float fontSize = 52;

  GameObject& operator()(GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                         Color colour, std::function<void(T&)> op) const {
    return (*this)(parent, caption, anchor, position, size, colour, std::move(op), fontSize);
  }
  GameObject& operator()(GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                         Color colour, std::function<void(T&)> op, float captionSize, Picture picture = nullptr) const {
    GameObject& button = makeButtonAt(scene, parent, caption, anchor, position, size, colour, captionSize,
                                      std::move(picture));
    bindClick<T>(button, target, std::move(op));
    return button;
  }
};

// An on/off switch: a box with a check mark and a caption to its right.
GameObject& makeToggle(Scene& scene, GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position,
                       Vec2 size, Color colour, float fontSize = 48);
// An invisible area that reports touches to its object's behaviours.
GameObject& makeTouchArea(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size);

// A vertical slider: a track that takes touches, with a cue (knob) child that moves along it.
struct SliderParts {
  GameObject* track = nullptr;
  GameObject* cue = nullptr;
};
SliderParts makeVerticalSlider(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                               Vec2 size, Color trackColour, Color cueColour);

}  // namespace tg
