/*
 * Paints two colours into one reused texture and hands it to the img object's BackgroundImage or,
 * failing that, its Image; a physics step repaints only when a colour differs from the pair the
 * steps last remembered.
 */
#include "path/background_controller.h"

#include "platform/core/game_object.h"
#include "platform/render/background_image.h"
#include "platform/ui/ui_elements.h"

namespace tg {

void backgroundController::onCreated() {
  backgroundTexture = makeVerticalGradient(colorDown, colorUp);
  SetColor(colorDown, colorUp);
}

void backgroundController::SetColor(Color color1, Color color2) {
  if (!backgroundTexture) backgroundTexture = ImageData::make(1, 2);
  backgroundTexture->clampAndFilter = true;
  writeVerticalGradient(*backgroundTexture, color1, color2);
  GameObject* o = img.get();
  if (!o) return;
  if (auto* bg = o->get<BackgroundImage>()) {
    bg->setPicture(backgroundTexture);
    bg->pictureChanged();
  } else if (auto* image = o->get<Image>()) {
    image->setPicture(backgroundTexture);
    image->pictureChanged();
  }
}

void backgroundController::onPhysicsStep() {
  // onCreated leaves the remembered pair at zero, so the first step paints again unless both
  // colours are zero.
  if (colorUp == prevColorUp && colorDown == prevColorDown) return;
  prevColorUp = colorUp;
  prevColorDown = colorDown;
  SetColor(colorDown, colorUp);
}

}  // namespace tg
