/*
 * Implements the setters of the interface elements. Each one compares first, stores the value and
 * then marks the object as changed in its scene, so repeating a value costs no redraw. Toggle also
 * keeps its check mark in step and tells its handler.
 */
#include "platform/ui/ui_elements.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tg {

namespace {
// An element's look changed: only what is shown is redrawn.
void touch(const Component& c) {
  // Outside a scene there is nothing to notify, so elements can be set up before they enter one.
  if (Scene* s = c.gameObject().sceneIfAny()) s->markObjectChanged(c.gameObject());
}
}  // namespace

void UiGraphic::changed() { touch(*this); }

void UiGraphic::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  changed();
}

void Image::setPicture(Picture p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  changed();
}

// Passing the same picture to setPicture would stop at its comparison, so edits made in place are
// reported here and raise the picture's version.
void Image::pictureChanged() {
  if (picture_) ++picture_->version;
  changed();
}

void Image::setCornerRadius(float r) {
  // NaN also becomes 0; stored as it is, it would differ from itself and count as a change every
  // time.
  r = r > 0 ? r : 0;
  if (r == cornerRadius_) return;
  cornerRadius_ = r;
  changed();
}

void Image::setShadowDepth(float d) {
  d = d > 0 ? d : 0;
  if (d == shadowDepth_) return;
  shadowDepth_ = d;
  changed();
}

void Image::setGloss(float g) {
  g = g == g ? std::clamp(g, -1.0f, 1.0f) : 0;
  if (g == gloss_) return;
  gloss_ = g;
  changed();
}

void Label::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  changed();
}

void Label::setFontSize(float s) {
  if (s == fontSize_) return;
  fontSize_ = s;
  changed();
}

void Label::setAlignment(TextAlign a) {
  if (a == align_) return;
  align_ = a;
  changed();
}

void Label::setBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  changed();
}

void Label::setShrinkToFit(bool s) {
  if (s == shrinkToFit_) return;
  shrinkToFit_ = s;
  changed();
}

void Button::setInteractable(bool v) {
  if (v == interactable_) return;
  interactable_ = v;
  touch(*this);
}

void Toggle::showState() {
  if (GameObject* mark = checkmark.get(); mark && !mark->isTemplate()) mark->setActive(on_);
}

void Toggle::setIsOn(bool on, bool notify) {
  if (on == on_) return;
  // The state and check mark are updated before the handler runs, so it sees the new state, and
  // setting that same state again from inside it returns at once.
  on_ = on;
  touch(*this);
  showState();
  if (!notify || !onValueChanged) return;
  // A copy: the handler may replace the toggle's own handler while it runs.
  const std::function<void(bool)> handler = onValueChanged;
  handler(on_);
}

}  // namespace tg
