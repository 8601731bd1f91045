/*
 * Reads an empty slot as one default material common to all slots, and makes a copy only in own().
 */
#include "platform/render/material_slot.h"

namespace tg {

const MaterialPtr& defaultMaterial() {
  static const MaterialPtr m = [] {
    auto d = makeMaterial(Color{1, 1, 1, 1});
    d->name = "default";
    return d;
  }();
  return m;
}

const MaterialPtr& MaterialSlot::shared() const { return material_ ? material_ : defaultMaterial(); }

void MaterialSlot::setShared(MaterialPtr m) {
  // Cleared even for the same pointer, so handing a slot its own copy makes the next own() copy
  // again.
  ownsCopy_ = false;
  if (m == material_) return;
  material_ = std::move(m);
  Material::changeStampBump();
}

Material& MaterialSlot::own() {
  if (!ownsCopy_) {
    material_ = std::make_shared<Material>(*shared());
    ownsCopy_ = true;
    Material::changeStampBump();
  }
  return *material_;
}

}  // namespace tg
