/*
 * Keeps the renderer listed in the scene's RenderWorld from entering to leaving, and marks its
 * object when the mesh or enabled state really changes. Material changes are signalled by the
 * material stamp instead.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Cloneable<MeshRenderer>(other),
      castShadows(other.castShadows),
      mesh_(other.mesh_),
      slot_(other.slot_),
      enabled_(other.enabled_) {
  // The copied slot points at the original's material; with the flag kept, colouring this copy
  // would colour the original too.
  slot_.forgetOwnership();
}

void MeshRenderer::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void MeshRenderer::setMesh(Mesh m) {
  if (m == mesh_) return;
  mesh_ = m;
  changed();
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) { slot_.setShared(std::move(m)); }

void MeshRenderer::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  changed();
}

void MeshRenderer::onEnterScene() {
  drawnLastFrame_ = false;
  scene().system<RenderWorld>().meshes.add(this);
}

void MeshRenderer::onLeaveScene() {
  drawnLastFrame_ = false;
  if (auto* w = scene().findSystem<RenderWorld>()) w->meshes.remove(this);
}

}  // namespace tg
