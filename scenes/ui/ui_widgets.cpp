/*
 * Assembles the controls of a screen from plain objects, rectangles, images and labels, and runs
 * the two behaviours that keep controls live. ControlAction routes a press or a switch change to
 * an action on a target object, and ChoiceHighlight recolours a row of buttons from a value it
 * polls. The make functions leave behaviour to the caller, who binds or handles the returned
 * object.
 */
#include "scenes/ui/ui_widgets.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"

namespace tg {

// Overwrites whatever handler the Button or Toggle had, so a handler assigned earlier is lost and,
// of two of these on one control, the last to run this wins. It may run more than once, since
// bindControl also calls it directly; each run just installs the same handler again.
void ControlAction::onEnterScene() {
  // A template's own control is left unbound; its copies bind themselves on entering the scene.
  if (gameObject().isTemplate()) return;
  // Point the control at this component, so that a copy's control calls the copy.
  if (Button* b = gameObject().get<Button>()) b->onClick = [this] { fire(true); };
  if (Toggle* t = gameObject().get<Toggle>()) t->onValueChanged = [this](bool on) { fire(on); };
}

// A press does nothing when the target has gone, is on its way out, or no action was set. A Button
// passes true each time, so only a Toggle's value carries information.
void ControlAction::fire(bool value) const {
  if (GameObject* t = target.get(); t && !t->isBeingDestroyed() && action) action(*t, value);
}

// Runs late in the frame and sets the colours every time, so a colour given to a listed button
// elsewhere does not last. With values 0, 1 and 2 and a current value of 1, the second button
// takes `chosen`. If no value matches, all take `other`; if two options share the value, both are
// highlighted.
void ChoiceHighlight::onLateFrame() {
  if (!current) return;
  const int now = current();
  for (const Option& o : options)
    if (GameObject* b = o.button.get())
      if (Image* img = b->get<Image>()) img->setColor(o.value == now ? chosen : other);
}

GameObject& makeBox(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    Color colour, Picture picture) {
  GameObject& o = scene.create(name, &parent);
  o.add<RectTransform>().at(anchor, position, size);
  Image& img = o.add<Image>();
  img.setColor(colour);
  if (picture) img.setPicture(std::move(picture));
  return o;
}

GameObject& makePanel(Scene& scene, GameObject* parent, const std::string& name, Color colour) {
  GameObject& o = scene.create(name, parent);
  o.add<RectTransform>().stretch();
  o.add<Image>().setColor(colour);
  return o;
}

GameObject& makeCard(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                     Color colour) {
  GameObject& o = scene.create(name, parent);
  o.add<RectTransform>().at(anchor, position, size);
  o.add<Image>().setColor(colour);
  // Comes after setColor because it raises the alpha of the colour already set.
  stylePanel(o);
  return o;
}

// The card is a child of the shade, so deactivating the shade removes both. Only the card gets the
// panel look; the shade keeps its own alpha and so stays see-through.
DimmedCard makeDimmedCard(Scene& scene, GameObject* parent, const std::string& name, Color shade,
                          const std::string& cardName, Vec2 cardPosition, Vec2 cardSize, Color cardColour) {
  GameObject& panel = makePanel(scene, parent, name, shade);
  panel.get<Image>()->setTakesHits(true);
  GameObject& card = makeCard(scene, &panel, cardName, {0.5f, 0.5f}, cardPosition, cardSize, cardColour);
  return {&panel, &card};
}

GameObject& makeText(Scene& scene, GameObject& parent, const std::string& text, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, Color colour, bool bold) {
  GameObject& o = scene.create(text + " label", &parent);
  o.add<RectTransform>().at(anchor, position, size);
  addLabel(o, text, fontSize, colour, bold);
  return o;
}

GameObject& makeButtonAt(Scene& scene, GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position,
                         Vec2 size, Color colour, float fontSize, Picture picture) {
  // An icon-only button still needs a name, so those all share "Button".
  GameObject& o = scene.create(caption.empty() ? std::string("Button") : caption, &parent);
  o.add<RectTransform>().at(anchor, position, size);
  Image& img = o.add<Image>();
  img.setColor(colour);
  o.add<Button>();
  if (picture) {
    GameObject& icon = scene.create("Icon", &o);
    // The inset comes from the height and applies to all four edges: a button 100 high keeps 14
    // clear on each side.
    icon.add<RectTransform>().stretch(size.y * 0.14f);
    icon.add<Image>().setPicture(std::move(picture));
  }
  // Created after the icon, so the caption is drawn over it. The rounded look is not applied here;
  // call styleButton for that.
  if (!caption.empty()) makeLabel(scene, o, caption, fontSize, Color{1, 1, 1, 1}, true);
  return o;
}

GameObject& makeToggle(Scene& scene, GameObject& parent, const std::string& caption, Vec2 anchor, Vec2 position,
                       Vec2 size, Color colour, float fontSize) {
  GameObject& o = scene.create(caption + " toggle", &parent);
  o.add<RectTransform>().at(anchor, position, size);
  o.add<Image>().setColor(Color{0, 0, 0, 0.001f});  // the whole row takes the press
  Toggle& toggle = o.add<Toggle>();
  // Every measure below derives from the row's height. For a row 100 high the box is 80 and its
  // centre lies 50 from the left edge, so it spans 10 to 90.
  const float box = size.y * 0.8f;
  GameObject& frame = scene.create("Box", &o);
  frame.add<RectTransform>().at({0, 0.5f}, {box * 0.5f + size.y * 0.1f, 0}, {box, box});
  // Rounded like the buttons beside it, the mark inside following the box's curve.
  Image& frameImage = frame.add<Image>();
  frameImage.setColor(Color{1, 1, 1, 0.85f});
  frameImage.setCornerRadius(box * 0.22f);
  GameObject& mark = scene.create("Checkmark", &frame);
  mark.add<RectTransform>().stretch(box * 0.16f);
  Image& markImage = mark.add<Image>();
  markImage.setColor(colour);
  markImage.setCornerRadius(box * 0.12f);
  toggle.checkmark = ObjectRef(&mark);
  // Starts hidden, matching a switch that is off; the handle given to the Toggle above still
  // refers to it.
  mark.setActive(false);
  GameObject& text = scene.create("Caption", &o);
  RectTransform& rt = text.add<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  // The anchors span the whole row, so a negative delta narrows the caption and half of it as an
  // offset moves it right. In a row 600 by 100 that is -110 and 55: the caption runs from 110 to
  // 600, clear of the box by 20.
  rt.sizeDelta = {-(box + size.y * 0.3f), 0};
  rt.anchoredPosition = {(box + size.y * 0.3f) * 0.5f, 0};
  Label& l = text.add<Label>();
  l.setText(caption);
  l.setFontSize(fontSize);
  l.setAlignment(TextAlign::Left);
  l.setBold(true);
  return o;
}

GameObject& makeTouchArea(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size) {
  GameObject& o = scene.create(name, &parent);
  o.add<RectTransform>().at(anchor, position, size);
  o.add<TouchArea>();
  return o;
}

// The cue starts at the middle of the track and nothing here moves it; the caller does so from the
// track's touches, using the two returned pointers.
SliderParts makeVerticalSlider(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                               Vec2 size, Color trackColour, Color cueColour) {
  SliderParts parts;
  GameObject& track = scene.create(name, &parent);
  track.add<RectTransform>().at(anchor, position, size);
  track.add<Image>().setColor(Color{0, 0, 0, 0.001f});  // the touch band is wider than the groove
  track.add<TouchArea>();
  GameObject& groove = scene.create("Groove", &track);
  // For a track 100 wide the groove is 28 wide and the cue 100 by 60, so the cue overlaps the
  // groove on both sides.
  groove.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {size.x * 0.28f, size.y});
  groove.add<Image>().setColor(trackColour);
  GameObject& cue = scene.create("Cue", &track);
  cue.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {size.x, size.x * 0.6f});
  cue.add<Image>().setColor(cueColour);
  parts.track = &track;
  parts.cue = &cue;
  return parts;
}

}  // namespace tg
