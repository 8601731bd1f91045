/*
 * Lists the fog in the scene's RenderWorld from entering the scene until leaving it; changed()
 * marks its object, and does nothing outside a scene.
 */
#include "platform/render/distance_fog.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace tg {

void DistanceFog::changed() {
  if (Scene* s = gameObject().sceneIfAny()) s->markObjectChanged(gameObject());
}

void DistanceFog::onEnterScene() {
  scene().system<RenderWorld>().fogs.add(this);
}

void DistanceFog::onLeaveScene() {
  if (auto* w = scene().findSystem<RenderWorld>()) w->fogs.remove(this);
}

}  // namespace tg
