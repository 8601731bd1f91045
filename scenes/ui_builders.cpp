/*
 * Builds ready-made interface objects in a scene: each helper creates its objects, adds their
 * components and sets them up in place. A button is composed from the label helper, its caption
 * being a child object stretched over it. The label and button helpers return the object they
 * made, so a caller can go on adding to it.
 */
#include "ui_builders.h"

#include "core/camera.h"
#include "render/background_image.h"
#include "ui/rect_transform.h"
#include "ui/ui_elements.h"

namespace tg {

GameObject& makeLabel(Scene& scene, GameObject& parent, const std::string& text, float size, Color colour, bool bold,
                      float insetPixels) {
  GameObject& o = scene.create(text + " text", &parent);
  o.add<RectTransform>().stretch(insetPixels);
  Label& l = o.add<Label>();
  l.setText(text);
  l.setFontSize(size);
  l.setColor(colour);
  l.setBold(bold);
  return o;
}

GameObject& makeButton(Scene& scene, GameObject& parent, const std::string& text, Vec2 position, Vec2 size,
                       Color colour, std::function<void()> onClick) {
  GameObject& o = scene.create(text, &parent);
  o.add<RectTransform>().at({0.5f, 0.5f}, position, size);
  o.add<Image>().setColor(colour);
  o.add<Button>().onClick = std::move(onClick);
  // The caption keeps the default inset of 8, so a 200 by 80 button leaves it 184 by 64.
  makeLabel(scene, o, text, 44, Color{1, 1, 1, 1}, true);
  return o;
}

void makeGradientBackdrop(Scene& scene, Color bottom, Color top) {
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 1, -10});
  cam.add<Camera>();
  GameObject& sky = scene.create("Backdrop");
  sky.add<BackgroundImage>().setPicture(makeVerticalGradient(bottom, top));
}

}  // namespace tg
