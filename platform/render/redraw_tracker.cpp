/*
 * Compares the present state of a scene with a snapshot of the last drawn frame. drawn() stores
 * the change stamps of scene, overlay and materials, plus a copy of the camera, light and fog
 * values; the two checks measure against that snapshot and leave it alone. Call drawn() after a
 * frame is drawn, or later checks still compare with an older one.
 */
#include "platform/render/redraw_tracker.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/directional_light.h"
#include "platform/render/distance_fog.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace tg {

RedrawTracker::ViewValues RedrawTracker::viewValues(Scene& scene) {
  ViewValues v;
  if (const Camera* c = Camera::main(scene)) {
    v.camera = c;
    v.fieldOfView = c->fieldOfViewDegrees;
    v.nearClip = c->nearClip;
    v.farClip = c->farClip;
    v.background = c->background;
  }
  if (const RenderWorld* w = scene.findSystem<RenderWorld>())
    for (const DirectionalLight* l : w->lights.items()) {
      // The first active light in list order counts, the same choice buildRenderFrame makes, so
      // the fields of a later light cause no redraw.
      if (!l->gameObject().activeInHierarchy()) continue;
      v.light = l;
      v.lightColor = l->color;
      v.ambient = l->ambient;
      v.groundAmbient = l->groundAmbient;
      v.intensity = l->intensity;
      v.shadowStrength = l->shadowStrengthPercent;
      v.castShadows = l->castShadows;
      break;
    }
  if (const RenderWorld* w = scene.findSystem<RenderWorld>())
    for (const DistanceFog* f : w->fogs.items()) {
      if (!f->gameObject().activeInHierarchy()) continue;
      v.fog = f;
      v.fogStart = f->startUnits;
      v.fogEnd = f->endUnits;
      break;
    }
  return v;
}

bool RedrawTracker::needsRedraw(Scene& scene, const Scene* overlay) const {
  if (!valid_ || &scene != scene_ || overlay != overlay_) return true;
  if (scene.changeStamp() != sceneStamp_) return true;
  if (overlay && overlay->changeStamp() != overlayStamp_) return true;
  if (Material::changeStamp() != materialStamp_) return true;
  return !(viewValues(scene) == view_);
}

// Also true when nothing changed at all. With the scene's stamp going from 10 to 13 and its
// interface stamp from 4 to 7, both moved by 3; from 4 to 6, one change was something else and the
// answer is false.
bool RedrawTracker::onlyInterfaceChanged(Scene& scene, const Scene* overlay) const {
  if (!valid_ || &scene != scene_ || overlay != overlay_) return false;
  if (Material::changeStamp() != materialStamp_) return false;
  // The overlay adds only its interface to the picture; the scene's stamp moved by
  // interface changes alone when both stamps moved by the same count.
  if (scene.changeStamp() - sceneStamp_ != scene.interfaceStamp() - interfaceStamp_) return false;
  return viewValues(scene) == view_;
}

void RedrawTracker::drawn(Scene& scene, const Scene* overlay) {
  valid_ = true;
  scene_ = &scene;
  sceneStamp_ = scene.changeStamp();
  interfaceStamp_ = scene.interfaceStamp();
  overlay_ = overlay;
  overlayStamp_ = overlay ? overlay->changeStamp() : 0;
  materialStamp_ = Material::changeStamp();
  view_ = viewValues(scene);
}

}  // namespace tg
