/*
 * Creates labels, buttons and backdrops, and applies the shared look to images. The make functions
 * create an object, give it a rectangle and then its visible parts; the style functions work on an
 * existing object and add an Image only if it has none. Callers get the object back and can go on
 * changing it.
 */
#include "scenes/ui/ui_builders.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/camera.h"
#include "platform/render/background_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

Label& addLabel(GameObject& o, const std::string& text, float size, Color colour, bool bold) {
  Label& l = o.add<Label>();
  l.setText(text);
  l.setFontSize(size);
  l.setColor(colour);
  l.setBold(bold);
  return l;
}

GameObject& makeLabel(Scene& scene, GameObject& parent, const std::string& text, float size, Color colour, bool bold,
                      float insetPixels) {
  // The object is named after its first text, and that name stays when the label's text is changed
  // later.
  GameObject& o = scene.create(text + " text", &parent);
  o.add<RectTransform>().stretch(insetPixels);
  addLabel(o, text, size, colour, bold);
  return o;
}

// The colour is left alone, so it can be set before or after this call.
void styleButton(GameObject& button) {
  Image* image = button.get<Image>();
  if (!image) image = &button.add<Image>();
  image->setCornerRadius(kButtonCornerRadius);
  image->setShadowDepth(kButtonShadowDepth);
  image->setGloss(kButtonGloss);
}

void stylePanel(GameObject& panel) {
  Image* image = panel.get<Image>();
  if (!image) image = &panel.add<Image>();
  // Reads the image's present colour, so set the panel's colour first; a translucent colour set
  // afterwards would stay translucent.
  image->setColor(image->color().withAlpha(1));
  image->setCornerRadius(kPanelCornerRadius);
  image->setShadowDepth(kPanelShadowDepth);
}

GameObject& makeButton(Scene& scene, GameObject& parent, const std::string& text, Vec2 position, Vec2 size,
                       Color colour, std::function<void()> onClick) {
  GameObject& o = scene.create(text, &parent);
  o.add<RectTransform>().at({0.5f, 0.5f}, position, size);
  o.add<Image>().setColor(colour);
  // Without a callback this stays empty, and the caller can assign onClick on the returned button.
  o.add<Button>().onClick = std::move(onClick);
  // Must follow the Image added above, which it then finds and reuses instead of adding another.
  styleButton(o);
  makeLabel(scene, o, text, 44, Color{1, 1, 1, 1}, true);
  return o;
}

// Replaces any earlier denied-press handler on the button. An object without a Button still gains
// an AudioSource but no handler.
void giveDeniedSound(GameObject& button, std::function<bool()> soundOn) {
  if (!button.get<AudioSource>()) button.add<AudioSource>();
  Button* b = button.get<Button>();
  if (!b) return;
  const Ref<AudioSource> source(button.get<AudioSource>());
  b->onDeniedPress = [source, soundOn = std::move(soundOn)] {
    // Asked at each press, so a change of the sound switch takes effect at once. With no soundOn
    // given, the sound plays.
    if (soundOn && !soundOn()) return;
    if (AudioSource* s = source.get()) s->playOneShot(SoundLibrary::get("denied"));
  };
}

void makeGradientBackdrop(Scene& scene, Color bottom, Color top) {
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 1, -10});
  cam.add<Camera>();
  GameObject& sky = scene.create("Backdrop");
  sky.add<BackgroundImage>().setPicture(makeSmoothVerticalGradient(bottom, top));
}

}  // namespace tg
