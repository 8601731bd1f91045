#pragma once
// Draws its object's transform as a box, sphere or plane in a material. Whether it was drawn
// in the last rendered frame is decided from the main camera's view when a frame is
// rendered (also headless), so game code can ask whether something is on screen.
#include "platform/core/component.h"
#include "platform/render/material_slot.h"
#include "platform/render/mesh.h"

namespace tg {

class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(Mesh mesh, MaterialPtr material = nullptr) : mesh_(mesh), slot_(std::move(material)) {}
  MeshRenderer(const MeshRenderer& other);

  Mesh mesh() const { return mesh_; }
  void setMesh(Mesh m);

  // The material as assigned, possibly shared with other renderers.
  const MaterialPtr& sharedMaterial() const { return slot_.shared(); }
  void setSharedMaterial(MaterialPtr m);
  // This renderer's own material: the first call copies the shared one.
  Material& material() { return slot_.own(); }
  // Colours this object only (through its own copy).
  void setColor(Color c) { material().setColor(c); }
  bool ownsMaterial() const { return slot_.ownsCopy(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool castShadows = true;

  // True when the last rendered frame drew it: active, enabled and inside the main camera's
  // view (a fully transparent object in view counts). False until a frame has been rendered
  // after it entered the scene.
  bool wasDrawnLastFrame() const { return drawnLastFrame_; }
  void setDrawnLastFrame(bool d) { drawnLastFrame_ = d; }  // the renderer's

  void onEnterScene() override;
  void onLeaveScene() override;
  ScreenPart screenPart() const override { return ScreenPart::World; }

 private:
  void changed();
  Mesh mesh_ = Mesh::Box;
  MaterialSlot slot_;
  bool enabled_ = true;
  bool drawnLastFrame_ = false;
};

}  // namespace tg
