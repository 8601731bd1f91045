#pragma once
// Retained user-interface elements, as components next to a RectTransform. Each element
// says whether it takes pointer hits: buttons, toggles and touch areas do; images only when
// marked so; panels and labels do not, so a full-screen panel does not block the tower.
// Setters compare values, so rewriting the same text every frame is not a change.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

inline constexpr float kControlCornerRadius = 20;  // reference pixels

class UiGraphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c);
  void setAlpha(float a) { setColor(color_.withAlpha(a)); }
  bool takesHits() const { return takesHits_; }
  void setTakesHits(bool v) { takesHits_ = v; }
  ScreenPart screenPart() const override { return ScreenPart::Interface; }

 protected:
  void changed();
  Color color_{1, 1, 1, 1};
  bool takesHits_ = false;
};

// A coloured rectangle, optionally showing a picture (with its alpha). Panels are images.
// Its look: rounded corners, a soft shadow below it and a gloss (lighter at the top), all in
// reference pixels. Shadow and gloss are off by default; the corners are rounded by
// kControlCornerRadius on a button's or toggle's own image and square elsewhere until a
// radius is set.
class Image : public Cloneable<Image, UiGraphic> {
 public:
  const Picture& picture() const { return picture_; }
  void setPicture(Picture p);
  // The picture's pixels were changed in place.
  void pictureChanged();

  // Reference pixels; negative: not set (rounded on controls, square elsewhere).
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float referencePixels);
  float shadowDepth() const { return shadowDepth_; }  // how far the shadow falls below, reference pixels
  void setShadowDepth(float referencePixels);
  float gloss() const { return gloss_; }  // 0.2: the top 10 % lighter and the bottom 10 % darker than the colour
  void setGloss(float fraction);

 private:
  Picture picture_;
  float cornerRadius_ = -1;
  float shadowDepth_ = 0;
  float gloss_ = 0;
};

enum class TextAlign : uint8_t { Left, Center, Right };

class Label : public Cloneable<Label, UiGraphic> {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t);
  float fontSize() const { return fontSize_; }  // reference pixels
  void setFontSize(float s);
  TextAlign alignment() const { return align_; }
  void setAlignment(TextAlign a);
  bool bold() const { return bold_; }
  void setBold(bool b);
  // A line too wide for the rectangle is drawn smaller rather than wrapped (a number that can
  // grow long, as a balance).
  bool shrinksToFit() const { return shrinkToFit_; }
  void setShrinkToFit(bool s);

 private:
  std::string text_;
  float fontSize_ = 48;
  TextAlign align_ = TextAlign::Center;
  bool bold_ = false;
  bool shrinkToFit_ = false;
};

// A button: a click (press and release on it) calls onClick while it is interactable.
// A button that does not accept input is drawn dimmed.
// While held it is drawn darker and slightly smaller, under a mouse slightly lighter.
class Button : public Cloneable<Button> {
 public:
  std::function<void()> onClick;
  // Called when a press lands on the button while it does not accept input (a denied sound).
  std::function<void()> onDeniedPress;
  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  ScreenPart screenPart() const override { return ScreenPart::Interface; }

 private:
  bool interactable_ = true;
};

// An on/off switch: a click flips it and calls onValueChanged with the new state.
// An optional check mark object is shown exactly while the toggle is on.
class Toggle : public Cloneable<Toggle> {
 public:
  std::function<void(bool)> onValueChanged;
  bool isOn() const { return on_; }
  // Sets the state; calls onValueChanged when it changed and `notify` is set.
  void setIsOn(bool on, bool notify = true);
  bool interactable = true;
  ObjectRef checkmark;

  void onEnterScene() override { showState(); }
  ScreenPart screenPart() const override { return ScreenPart::Interface; }
  void remapReferences(const CopyMap& map) override { checkmark = map.remap(checkmark); }

 private:
  void showState();
  bool on_ = false;
};

// An element that reports touches to its object's behaviours (onTouchDown / onTouchUp).
class TouchArea : public Cloneable<TouchArea> {};

}  // namespace tg
