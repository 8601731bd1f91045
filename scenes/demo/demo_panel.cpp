/*
 * Builds a card of buttons and a pause toggle whose callbacks call the demo controller. Each
 * callback holds a Ref and checks it when it runs, so a click does nothing once the Ref yields
 * null. The toggle's callback only passes the new state on to the controller. Its check mark is
 * kept in step separately, by a small behaviour that reads the toggle every frame.
 */
#include "scenes/demo/demo_panel.h"

#include "scenes/demo/demo_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"

namespace tg {

namespace {

// The toggle's look follows its state: a filled box when on.
class ToggleLook : public BehaviourOf<ToggleLook> {
 public:
  // A child of the toggle's object, so hiding it leaves the box and this behaviour active.
  ObjectRef check;
  void requiredLinks(RequiredLinks& links) const override { links.fromScene("check", check); }
  void onFrame() override {
    const Toggle* t = gameObject().get<Toggle>();
    // Reading the state each frame leaves the toggle's onValueChanged free for the pause itself.
    if (GameObject* c = check.get(); c && t) c->setActive(t->isOn());
  }
};

}  // namespace

void buildDemoPanel(Scene& scene, DemoController& controller) {
  GameObject& panel =
      makeCard(scene, nullptr, "Demo panel", {0.5f, 1}, {0, -190}, {1040, 340}, Color{0.1f, 0.13f, 0.2f, 1});

  GameObject& title = scene.create("Title", &panel);
  title.add<RectTransform>().at({0.5f, 1}, {0, -50}, {1000, 80});
  Label& t = title.add<Label>();
  t.setText("Teeter & Glide: platform demo");
  t.setFontSize(50);
  t.setBold(true);
  t.setColor(Color{1, 0.93f, 0.75f, 1});

  const Ref<DemoController> ctl(&controller);
  GameObject& push = makeButton(scene, panel, "Push", {-340, 10}, {300, 110}, Color{0.8f, 0.3f, 0.2f, 1});
  push.get<Button>()->onClick = [ctl] {
    if (DemoController* c = ctl.get()) c->pushTower();
  };
  GameObject& reset = makeButton(scene, panel, "Reset", {0, 10}, {300, 110}, Color{0.2f, 0.5f, 0.8f, 1});
  reset.get<Button>()->onClick = [ctl] {
    if (DemoController* c = ctl.get()) c->resetTower();
  };
  GameObject& locked = makeButton(scene, panel, "Locked", {340, 10}, {300, 110}, Color{0.3f, 0.65f, 0.3f, 1});
  // No onClick is set here: the button exists to show the locked look and to play the denied
  // sound.
  locked.get<Button>()->setInteractable(false);
  giveDeniedSound(locked);

  GameObject& toggle = scene.create("Pause toggle", &panel);
  toggle.add<RectTransform>().at({0.5f, 0}, {-60, 60}, {90, 90});
  Image& box = toggle.add<Image>();
  box.setColor(Color{0.9f, 0.9f, 0.9f, 1});
  box.setCornerRadius(20);
  box.setShadowDepth(5);
  Toggle& tg = toggle.add<Toggle>();
  // The controller's startPaused must be set before the panel is built, because it is copied here
  // and again for the check mark; a later change to that field does not reach the toggle.
  tg.setIsOn(controller.startPaused, false);
  GameObject& check = scene.create("Check", &toggle);
  check.add<RectTransform>().stretch(18);
  Image& mark = check.add<Image>();
  mark.setColor(Color{0.15f, 0.6f, 0.25f, 1});
  mark.setCornerRadius(12);
  // Sets the mark's first state by hand, so it is right even before ToggleLook has run a frame.
  check.setActive(controller.startPaused);
  toggle.add<ToggleLook>().check = ObjectRef(&check);
  tg.onValueChanged = [ctl](bool on) {
    if (DemoController* c = ctl.get()) c->setPaused(on);
  };
  GameObject& caption = scene.create("Pause caption", &panel);
  caption.add<RectTransform>().at({0.5f, 0}, {120, 60}, {240, 90});
  Label& pc = caption.add<Label>();
  pc.setText("Pause");
  pc.setFontSize(44);
  pc.setAlignment(TextAlign::Left);
}

}  // namespace tg
