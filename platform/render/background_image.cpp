/*
 * Holds the picture and tint of a screen-filling background and builds gradient pictures for it.
 * Setters mark the object changed in its scene, and pixels edited in place also raise the
 * picture's version. RenderWorld lists the component from entering the scene until leaving it.
 */
#include "platform/render/background_image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

namespace {
uint8_t toByte(float v) {
  // NaN would pass through the clamp and has no meaningful rounding.
  if (!(v == v)) return 0;  // NaN
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void BackgroundImage::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void BackgroundImage::setPicture(Picture p) {
  // Setting the same picture again does nothing, so edited pixels need pictureChanged.
  if (p == picture_) return;
  picture_ = std::move(p);
  changed();
}

void BackgroundImage::pictureChanged() {
  if (picture_) ++picture_->version;
  changed();
}

void BackgroundImage::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  changed();
}

void BackgroundImage::onEnterScene() { scene().system<RenderWorld>().backgrounds.add(this); }

void BackgroundImage::onLeaveScene() {
  if (auto* w = scene().findSystem<RenderWorld>()) w->backgrounds.remove(this);
}

Picture makeSmoothVerticalGradient(Color bottom, Color top, int rows) {
  // At least two rows, as t below divides by rows - 1.
  rows = std::clamp(rows, 2, 4096);
  Picture p = ImageData::make(1, rows);
  p->clampAndFilter = true;
  for (int y = 0; y < rows; ++y) {
    const float t = float(y) / float(rows - 1);  // 0 at the top row
    // With three rows, top 1 and bottom 0, the middle row has t = 0.5 and becomes 128.
    const auto mix = [&](float a, float b) { return toByte(a + (b - a) * t); };
    p->setPixel(0, y, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a));
  }
  return p;
}

Picture makeVerticalGradient(Color bottom, Color top) {
  Picture p = ImageData::make(1, 2);
  p->clampAndFilter = true;
  writeVerticalGradient(*p, bottom, top);
  return p;
}

void writeVerticalGradient(ImageData& p, Color bottom, Color top) {
  if (p.width != 1 || p.height != 2) {
    p.width = 1;
    p.height = 2;
    // Two texels of four bytes each.
    p.rgba.assign(8, 0);
  }
  // Rows run from the top: row 0 is the upper texel.
  p.setPixel(0, 0, toByte(top.r), toByte(top.g), toByte(top.b), toByte(top.a));
  p.setPixel(0, 1, toByte(bottom.r), toByte(bottom.g), toByte(bottom.b), toByte(bottom.a));
  ++p.version;
}

}  // namespace tg
