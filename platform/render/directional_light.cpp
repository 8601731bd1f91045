/*
 * Lists the light in the scene's RenderWorld from entering the scene until leaving it, and marks
 * its object changed when edited fields should show.
 */
#include "platform/render/directional_light.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

void DirectionalLight::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void DirectionalLight::onEnterScene() { scene().system<RenderWorld>().lights.add(this); }

void DirectionalLight::onLeaveScene() {
  if (auto* w = scene().findSystem<RenderWorld>()) w->lights.remove(this);
}

}  // namespace tg
