#pragma once
// The material a renderer shows, shared with others or its own copy. Reading or changing it
// through material() (or setColor) first gives the renderer a copy of its own, so that one
// object can turn red without touching the material its siblings share; changing the shared
// material itself shows on every renderer that uses it.
#include "platform/render/material.h"

namespace tg {

class Component;

class MaterialSlot {
 public:
  MaterialSlot() = default;
  explicit MaterialSlot(MaterialPtr shared) : material_(std::move(shared)) {}

  // The material as assigned (shared); never null.
  const MaterialPtr& shared() const;
  void setShared(MaterialPtr m);
  // This renderer's own copy, made from the shared one on first use.
  Material& own();
  bool ownsCopy() const { return ownsCopy_; }
  // A copied renderer shows what the original showed, but shares it: it owns no copy yet.
  void forgetOwnership() { ownsCopy_ = false; }

 private:
  MaterialPtr material_;
  bool ownsCopy_ = false;
};

// The white opaque material renderers show when nothing was assigned.
const MaterialPtr& defaultMaterial();

}  // namespace tg
