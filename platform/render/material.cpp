/*
 * Setters ignore an equal value and otherwise advance the stamp common to all materials.
 */
#include "platform/render/material.h"

namespace tg {

void Material::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  bump();
}

void Material::setTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  bump();
}

void Material::setTexture(Picture p) {
  if (p == texture_) return;
  texture_ = std::move(p);
  bump();
}

void Material::setEdgeBevelUnits(float units) {
  units = units > 0 ? units : 0;  // NaN too
  if (units == edgeBevelUnits_) return;
  edgeBevelUnits_ = units;
  bump();
}

void Material::textureChanged() {
  // The version belongs to the picture, so other materials holding the same picture see it move
  // too.
  if (texture_) ++texture_->version;
  bump();
}

}  // namespace tg
